#include "game/flow/MyAdNetworkAd.hpp"

#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"
#include "engine/platform/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/Trace.hpp"

namespace tp {

static_assert(sizeof(TIDEPOP_AD_APP_KEY) == 9, "TIDEPOP_AD_APP_KEY must be 8 characters");

namespace {

// Notes each scene change in the trace, in the frame it happens (after the frame's scene switch).
class SceneChangeTrace : public Module {
  public:
    explicit SceneChangeTrace(Engine&) {}
    // Play again enters the play scene from the play scene: a change of scene, not of index.
    void OnSceneEntering(Scene&) override { entered_ = true; }
    void OnRender() override {
        int index = SceneManager::ActiveBuildIndex();
        if (index == traced_ && !entered_) return;
        traced_ = index;
        entered_ = false;
        Trace::Event("scene_change", {{"build_index", index}, {"name", SceneManager::Name(index)}});
    }

  private:
    int traced_ = -2;
    bool entered_ = false;
};

template <class... A, class F>
std::function<void()> Hook(Signal<A...>& signal, F fn) {
    int id = signal.Connect(std::move(fn));
    return [&signal, id] { signal.Disconnect(id); };
}
} // namespace

Ref<MyAdNetworkAd> MyAdNetworkAd::instance;
const std::string MyAdNetworkAd::APP_KEY = TIDEPOP_AD_APP_KEY;

void MyAdNetworkAd::Awake() {
    if (instance) {
        duplicate_ = true;
        Destroy(gameObject());
        return;
    }
    DontDestroyOnLoad(gameObject());
    instance = this;
    TraceEvents(AdNetwork::Get());
    Engine::Current().Module<SceneChangeTrace>(); // lives across scene changes, as this object does
}

void MyAdNetworkAd::Start() {
    if (duplicate_) return;
    auto* data = DataContainer::instance.Get();
    if (!data || !data->ShowAds()) return;
    AdNetwork& ads = AdNetwork::Get();
    started_ = true;
    TellSound(); // before the network is configured, so that its first word on sound is the real one
    for (const char* unit : {"REWARDED_VIDEO", "INTERSTITIAL", "BANNER"}) {
        ads.Start(APP_KEY, {unit});
        Trace::Event("ad_request", {{"kind", "start"}, {"unit", unit}});
    }
    Connect(ads);
    ads.LoadInterstitial();
    Trace::Event("ad_request", {{"kind", "interstitial_load"}});
}

// Whatever switched music or sound (the settings screen, a record read again), the network hears it in
// that frame.
void MyAdNetworkAd::Update() {
    if (started_ && !duplicate_) TellSound();
}

void MyAdNetworkAd::TellSound() {
    auto* data = DataContainer::instance.Get();
    if (!data) return;
    bool on = data->Music() || data->Sound();
    if (on == soundTold_) return;
    soundTold_ = on;
    AdNetwork::Get().SetGameSound(on);
}

void MyAdNetworkAd::Connect(AdNetwork& ads) {
    Ref<MyAdNetworkAd> self(this);
    disconnects_.push_back(Hook(ads.onInterstitialReady, [self] {
        if (auto* s = self.Get()) s->InterstitialAdReadyEvent();
    }));
    disconnects_.push_back(Hook(ads.onInterstitialLoadFailed, [self](AdError e) {
        if (auto* s = self.Get()) s->InterstitialAdLoadFailedEvent(e);
    }));
    disconnects_.push_back(Hook(ads.onInterstitialShown, [self] {
        if (auto* s = self.Get()) s->InterstitialAdShowSucceededEvent();
    }));
    disconnects_.push_back(Hook(ads.onInterstitialClosed, [self] {
        if (auto* s = self.Get()) s->InterstitialAdClosedEvent();
    }));
}

// Every event of the network goes to the trace, whoever asked for it (the banner, the rewarded video).
void MyAdNetworkAd::TraceEvents(AdNetwork& ads) {
    connectedTo_ = &ads;
    auto event = [](const char* name) { return [name] { Trace::Event("ad_event", {{"name", name}}); }; };
    auto error = [](const char* name) {
        return [name](AdError e) {
            Trace::Event("ad_event", {{"name", name}, {"code", e.code}, {"message", e.message}});
        };
    };
    disconnects_.push_back(Hook(ads.onInterstitialReady, event("interstitial_ready")));
    disconnects_.push_back(Hook(ads.onInterstitialLoadFailed, error("interstitial_load_failed")));
    disconnects_.push_back(Hook(ads.onInterstitialShown, event("interstitial_shown")));
    disconnects_.push_back(Hook(ads.onInterstitialClosed, event("interstitial_closed")));
    disconnects_.push_back(Hook(ads.onBannerLoaded, event("banner_loaded")));
    disconnects_.push_back(Hook(ads.onBannerLoadFailed, error("banner_load_failed")));
    disconnects_.push_back(Hook(ads.onRewardedVideoRewarded, [](AdPlacement p) {
        Trace::Event("ad_event", {{"name", "rewarded_video_rewarded"},
                                  {"placement", p.placementName},
                                  {"reward", p.rewardName},
                                  {"amount", p.rewardAmount}});
    }));
}

void MyAdNetworkAd::OnDestroy() {
    if (duplicate_) return;
    // The provider may have been replaced since (tests): only the one still in place is touched.
    if (&AdNetwork::Get() == connectedTo_)
        for (auto& undo : disconnects_) undo();
    disconnects_.clear();
    if (instance.Get() == this) instance.Reset();
}

void MyAdNetworkAd::CheckAdAndLoadPlayScene() {
    GameObject* obj = GameObject::Find("SceneLoaderPlayScene");
    if (!obj) return; // the preloader wakes 0.1 s into the menu scene
    PlayScene = obj->GetComponent<SceneLoaderPlayScene>();
    auto* loader = PlayScene.Get();
    if (!loader) return;
    AdNetwork& ads = AdNetwork::Get();
    auto* data = DataContainer::instance.Get();
    if (data && data->ShowAds() && ads.IsInterstitialReady()) {
        ads.ShowInterstitial(); // the closed handler enters the play scene
        Trace::Event("ad_request", {{"kind", "interstitial_show"}});
        return;
    }
    loader->LoaPlayScene();
}

bool MyAdNetworkAd::Call(std::string_view op) {
    if (op != "CheckAdAndLoadPlayScene") return false;
    CheckAdAndLoadPlayScene();
    return true;
}

void MyAdNetworkAd::InterstitialAdReadyEvent() {
    Log::Info("Ad Ready");
}

void MyAdNetworkAd::InterstitialAdLoadFailedEvent(const AdError&) {
    AdNetwork::Get().LoadInterstitial();
    Trace::Event("ad_request", {{"kind", "interstitial_load"}});
    Log::Info("Ad FaildedToLoad");
}

void MyAdNetworkAd::InterstitialAdShowSucceededEvent() {}

void MyAdNetworkAd::InterstitialAdClosedEvent() {
    if (GameObject* obj = GameObject::Find("SceneLoaderPlayScene"))
        PlayScene = obj->GetComponent<SceneLoaderPlayScene>();
    else
        PlayScene.Reset();
    AdNetwork::Get().LoadInterstitial();
    Trace::Event("ad_request", {{"kind", "interstitial_load"}});
    if (auto* loader = PlayScene.MustGet()) loader->LoaPlayScene();
    Log::Info("Interstitial Ad Closed");
}

} // namespace tp
