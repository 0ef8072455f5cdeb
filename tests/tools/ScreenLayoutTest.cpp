// Every screen on every checked shape, read from the interface's own layout (not from pixels): what a
// finger can press is big enough, inside the safe area, clear of the banner and of every other such
// widget; every text is drawn at a size close to the one it was given.
#include "tools/Screens.hpp"

#include "engine/ads/SimulatedAdNetwork.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/TextDrawer.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/Widgets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tp {
// For the tests' names and messages: the shape's name, not its bytes.
inline void PrintTo(const ScreenShape& shape, std::ostream* os) {
    *os << shape.name;
}
} // namespace tp

namespace tp::test {
namespace {

using Rect = UiSystem::Rect;

constexpr float kFingerDp = 48; // Android's and the web's smallest comfortable touch target
constexpr float kSlack = 0.5f;  // pixels of rounding
// A text drawn below this share of its size has been squeezed into a box too small for it.
constexpr float kLeastTextShare = 0.6f;

bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kSlack &&
           std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kSlack;
}
bool Inside(const Rect& r, const Rect& area) {
    return r.x0 >= area.x0 - kSlack && r.y0 >= area.y0 - kSlack && r.x1 <= area.x1 + kSlack &&
           r.y1 <= area.y1 + kSlack;
}
std::string Path(const GameObject& o) {
    std::string p = o.name;
    for (const GameObject* q = o.parent(); q; q = q->parent()) p = q->name + "/" + p;
    return p;
}
// One inside the other: a button's own picture, or the panel it sits on.
bool Related(const GameObject& a, const GameObject& b) {
    for (const GameObject* p = &a; p; p = p->parent())
        if (p == &b) return true;
    for (const GameObject* p = &b; p; p = p->parent())
        if (p == &a) return true;
    return false;
}
std::string Describe(const Rect& r) {
    return "(" + std::to_string(int(r.x0)) + ", " + std::to_string(int(r.y0)) + ")-(" +
           std::to_string(int(r.x1)) + ", " + std::to_string(int(r.y1)) + ")";
}

struct Target {
    GameObject* object;
    Rect rect;
};

// The buttons a finger can reach now: on screen, and the ones a press on their middle goes to (a
// button under a panel's backdrop is not one of them).
std::vector<Target> Reachable(Engine& engine, UiSystem& ui) {
    Rect screen{0, 0, float(engine.screenWidth()), float(engine.screenHeight())};
    std::vector<Target> out;
    for (Button* b : engine.FindObjectsOfType<Button>()) {
        if (!b->enabled()) continue;
        Rect r = ui.ScreenRect(b->gameObject());
        if (r.width() <= 0 || r.height() <= 0 || !Overlap(r, screen)) continue; // a page beside the view
        if (ui.ButtonAt({(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}) != b) continue;
        out.push_back({&b->gameObject(), r});
    }
    return out;
}

// What is wrong with the screen shown now, one line each.
std::vector<std::string> LayoutProblems(ScreenStage& stage) {
    std::vector<std::string> out;
    Engine& engine = stage.engine();
    UiSystem& ui = engine.Module<UiSystem>();
    Rect safe = ui.safeArea();
    Rect banner{};
    GameObject* bannerRoot = stage.ads().bannerShown() ? stage.Find("AdBanner") : nullptr;
    if (GameObject* strip = stage.Find("AdBanner/AdBannerStrip"); strip && bannerRoot)
        banner = ui.ScreenRect(*strip);
    // Looked for with the banner out of the way: it would hide a button under it from the search.
    if (bannerRoot) bannerRoot->SetActive(false);
    std::vector<Target> targets = Reachable(engine, ui);
    if (bannerRoot) bannerRoot->SetActive(true);
    if (targets.empty()) out.push_back("nothing to press");
    float least = kFingerDp * stage.shape().pixelsPerDp;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Target& t = targets[i];
        std::string what = Path(*t.object) + " at " + Describe(t.rect);
        if (!Inside(t.rect, safe)) out.push_back(what + " leaves the safe area " + Describe(safe));
        if (std::min(t.rect.width(), t.rect.height()) + kSlack < least)
            out.push_back(what + " is smaller than 48 dp (" + std::to_string(int(least)) + " px)");
        if (banner.width() > 0 && Overlap(t.rect, banner)) out.push_back(what + " lies under the banner");
        for (std::size_t j = i + 1; j < targets.size(); ++j)
            if (Overlap(t.rect, targets[j].rect))
                out.push_back(what + " overlaps " + Path(*targets[j].object) + " at " +
                              Describe(targets[j].rect));
    }
    // A number's pill (the band's counts, a notice) under a button reads as part of it, or hides it.
    const Sprite* pill = Sprite::Find("hud_pill");
    for (Image* image : engine.FindObjectsOfType<Image>()) {
        if (!pill || image->sprite != pill || !image->enabled() || image->color.a <= 0) continue;
        Rect r = ui.ScreenRect(image->gameObject());
        if (r.width() <= 0 || r.height() <= 0) continue;
        for (const Target& t : targets)
            if (!Related(image->gameObject(), *t.object) && Overlap(r, t.rect))
                out.push_back(Path(image->gameObject()) + " at " + Describe(r) + " overlaps the button " +
                              Path(*t.object) + " at " + Describe(t.rect));
    }
    Rect screen{0, 0, float(engine.screenWidth()), float(engine.screenHeight())};
    for (Text* text : engine.FindObjectsOfType<Text>()) {
        if (!text->enabled() || text->text.empty()) continue;
        Rect r = ui.ScreenRect(text->gameObject());
        if (r.width() <= 0 || r.height() <= 0) continue;
        std::string what = Path(text->gameObject()) + " \"" + text->text + "\" in " + Describe(r);
        float px = ui.TextPixels(text->gameObject());
        auto face = text->font == Text::Font::Body ? TextDrawer::Face::Body : TextDrawer::Face::Display;
        float w = TextDrawer::Measure(face, text->text, px),
              h = TextDrawer::BlockHeight(face, text->text, px);
        if (w > r.width() + kSlack || h > r.height() + kSlack) out.push_back(what + " runs past its box");
        if (px < text->fontSize * ui.scale() * kLeastTextShare - kSlack) out.push_back(what + " is squeezed");
        // Where its letters are drawn: along its box by its alignment, centred on the box's middle.
        float x0 = text->alignment == Text::Align::Left    ? r.x0
                   : text->alignment == Text::Align::Right ? r.x1 - w
                                                           : (r.x0 + r.x1 - w) / 2;
        Rect drawn{x0, (r.y0 + r.y1 - h) / 2, x0 + w, (r.y0 + r.y1 + h) / 2};
        if (Overlap(drawn, screen) && !Inside(drawn, screen))
            out.push_back(what + " is cut by the screen's edge");
    }
    return out;
}

std::string Lines(const std::vector<std::string>& v) {
    std::string s;
    for (auto& l : v) s += "\n  " + l;
    return s;
}

class ScreenLayoutTest : public testing::TestWithParam<ScreenShape> {};

TEST_P(ScreenLayoutTest, EveryScreenKeepsItsButtonsPressableAndItsTextsReadable) {
    const ScreenShape& shape = GetParam();
    for (const ScreenEntry& entry : ScreenEntries()) {
        ScreenStage stage(shape);
        ASSERT_TRUE(entry.reach(stage)) << entry.name << " on " << shape.name << ": the way there is blocked";
        auto problems = LayoutProblems(stage);
        EXPECT_TRUE(problems.empty()) << entry.name << " on " << shape.name << ":" << Lines(problems);
    }
}

// The checks themselves, on a play field spoilt one way at a time.
TEST(ScreenLayoutChecks, SeeEachKindOfFault) {
    const ScreenShape& notch = ScreenShapes()[3];
    ASSERT_GT(notch.safeArea.top, 0);
    struct Case {
        const char* fault;
        const char* expected;
        std::function<void(ScreenStage&)> spoil;
    } cases[] = {
        {"none", nullptr, [](ScreenStage&) {}},
        {"on top of the other", "overlaps",
         [](ScreenStage& s) {
             auto* a = s.Find("Canvas/TopBand/AnchorButton")->GetComponent<RectTransform>();
             auto* f = s.Find("Canvas/TopBand/FireBallButton")->GetComponent<RectTransform>();
             a->anchoredPosition = f->anchoredPosition + Vec2{100, 0};
         }},
        {"in the notch", "leaves the safe area",
         [](ScreenStage& s) {
             s.Find("Canvas/TopBand/AnchorButton")->GetComponent<RectTransform>()->anchoredPosition.y += 150;
         }},
        {"too small", "smaller than 48 dp",
         [](ScreenStage& s) {
             s.Find("Canvas/TopBand/AnchorButton")->GetComponent<RectTransform>()->sizeDelta = {100, 100};
         }},
        {"under the banner", "lies under the banner",
         [](ScreenStage& s) {
             UiSystem& ui = s.engine().Module<UiSystem>();
             Rect banner = ui.ScreenRect(*s.Find("AdBanner/AdBannerStrip"));
             ASSERT_GT(banner.height(), 0) << "no banner shown";
             auto* rt = s.Find("Canvas/TopBand/AnchorButton")->GetComponent<RectTransform>();
             Rect at = ui.ScreenRect(rt->gameObject());
             rt->anchoredPosition.y -= ((at.y0 + at.y1) / 2 - banner.y1) / ui.scale();
         }},
        {"a pill under a button", "overlaps the button",
         [](ScreenStage& s) {
             s.Find("Canvas/TopBand/ShellPill")->GetComponent<RectTransform>()->anchoredPosition.x += 120;
         }},
        {"a squeezed text", "is squeezed",
         [](ScreenStage& s) {
             s.Find("Canvas/TopBand/ScoreText")->GetComponent<Text>()->text = "12345678901234567890123456";
         }},
    };
    auto start = std::find_if(ScreenEntries().begin(), ScreenEntries().end(),
                              [](const ScreenEntry& e) { return e.name == "play-start"; });
    ASSERT_NE(start, ScreenEntries().end());
    for (const Case& c : cases) {
        ScreenStage stage(notch);
        ASSERT_TRUE(start->reach(stage));
        c.spoil(stage);
        auto problems = LayoutProblems(stage);
        if (!c.expected) {
            EXPECT_TRUE(problems.empty()) << Lines(problems);
            continue;
        }
        bool seen = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find(c.expected) != std::string::npos;
        });
        EXPECT_TRUE(seen) << c.fault << ":" << Lines(problems);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayoutTest, testing::ValuesIn(ScreenShapes()),
                         [](const testing::TestParamInfo<ScreenShape>& info) {
                             std::string name = "s" + info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace tp::test
