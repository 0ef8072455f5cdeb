// The page's side of PlacementAdNetwork: calls into window.tidepopAds (web/ads.js), which a build with a
// publisher id puts on the page. Without it there is no page network and the game keeps the simulated one.
#include "engine/ads/PlacementAdNetwork.hpp"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tp {
namespace {

EM_JS(int, tidepop_ads_present, (), { return 'tidepopAds' in window ? 1 : 0; });
EM_JS(void, tidepop_ads_configure, (), { window.tidepopAds.configure(); });
EM_JS(void, tidepop_ads_break, (int id, const char* type, const char* name),
      { window.tidepopAds.adBreak(id, UTF8ToString(type), UTF8ToString(name)); });
EM_JS(void, tidepop_ads_show_reward, (int id), { window.tidepopAds.showReward(id); });
EM_JS(void, tidepop_ads_load_banner, (int id), { window.tidepopAds.loadBanner(id); });
EM_JS(void, tidepop_ads_place_banner, (float left, float bottom, float width, float height),
      { window.tidepopAds.placeBanner(left, bottom, width, height); });
EM_JS(void, tidepop_ads_show_banner, (), { window.tidepopAds.showBanner(); });
EM_JS(int, tidepop_ads_has_banner, (), { return window.tidepopAds.hasBanner() ? 1 : 0; });
EM_JS(void, tidepop_ads_remove_banner, (), { window.tidepopAds.removeBanner(); });
EM_JS(void, tidepop_ads_set_sound, (int on), { window.tidepopAds.setSound(on != 0); });
// The events as JSON into buf; when they do not fit, the size needed (negative) and they stay queued.
EM_JS(int, tidepop_ads_take, (char* buf, int cap), {
    var text = window.tidepopAds.pending();
    var size = lengthBytesUTF8(text) + 1;
    if (size > cap) return -size;
    stringToUTF8(text, buf, cap);
    window.tidepopAds.clear();
    return size;
});

PlacementEvent::Kind KindOf(const std::string& name, bool& known) {
    using K = PlacementEvent::Kind;
    known = true;
    if (name == "ready") return K::Ready;
    if (name == "beforeAd") return K::BeforeAd;
    if (name == "afterAd") return K::AfterAd;
    if (name == "beforeReward") return K::BeforeReward;
    if (name == "adViewed") return K::AdViewed;
    if (name == "adDismissed") return K::AdDismissed;
    if (name == "adBreakDone") return K::BreakDone;
    if (name == "bannerFilled") return K::BannerFilled;
    if (name == "bannerUnfilled") return K::BannerUnfilled;
    known = false;
    return K::Ready;
}

class WebPlacements : public PlacementBridge {
  public:
    void Configure() override { tidepop_ads_configure(); }
    void Break(int id, const std::string& type, const std::string& name) override {
        tidepop_ads_break(id, type.c_str(), name.c_str());
    }
    void ShowReward(int id) override { tidepop_ads_show_reward(id); }
    void LoadBanner(int id) override { tidepop_ads_load_banner(id); }
    void PlaceBanner(float left, float bottom, float width, float height) override {
        tidepop_ads_place_banner(left, bottom, width, height);
    }
    void ShowBanner() override { tidepop_ads_show_banner(); }
    bool HasBanner() const override { return tidepop_ads_has_banner() != 0; }
    void RemoveBanner() override { tidepop_ads_remove_banner(); }
    void SetSound(bool on) override { tidepop_ads_set_sound(on ? 1 : 0); }

    std::vector<PlacementEvent> Take() override {
        int size = tidepop_ads_take(buffer_.data(), int(buffer_.size()));
        if (size < 0) {
            buffer_.resize(std::size_t(-size));
            size = tidepop_ads_take(buffer_.data(), int(buffer_.size()));
        }
        std::vector<PlacementEvent> out;
        if (size <= 1) return out;
        auto j = nlohmann::json::parse(buffer_.data(), buffer_.data() + size - 1, nullptr, false);
        if (!j.is_array()) return out;
        for (auto& e : j) {
            if (!e.is_object() || !e.contains("kind") || !e["kind"].is_string()) continue;
            bool known = false;
            PlacementEvent p;
            p.kind = KindOf(e["kind"].get<std::string>(), known);
            if (!known) continue;
            if (e.contains("id") && e["id"].is_number_integer()) p.id = e["id"].get<int>();
            if (e.contains("status") && e["status"].is_string()) p.status = e["status"].get<std::string>();
            out.push_back(std::move(p));
        }
        return out;
    }

  private:
    std::vector<char> buffer_ = std::vector<char>(4096);
};

} // namespace

std::unique_ptr<PlacementBridge> PagePlacements() {
    if (!tidepop_ads_present()) return nullptr;
    return std::make_unique<WebPlacements>();
}

} // namespace tp
