#include "tools/Screens.hpp"

#include "engine/ads/AdNetwork.hpp"
#include "engine/ads/SimulatedAdNetwork.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/platform/DateTime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/save/SaveFileStore.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/ChallengeResults.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/GameEvents.hpp"
#include "game/core/GameMode.hpp"
#include "game/field/SpawnerBubble.hpp"
#include "game/flow/GameManager.hpp"
#include "game/scenes/MenuScene.hpp"
#include "game/scenes/PlayScene.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/share/GameRecorder.hpp"
#include "game/share/LinkSharer.hpp"
#include "game/share/ShareTuning.hpp"
#include "tools/ObjectPath.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <system_error>

namespace tp {

// ---- the screens -------------------------------------------------------------------------------------
// One entry per screen, in the order of the contact sheets. Each starts from the menu of a mid-game
// player (level 2 fireball with 3 stars, 14 pearls, 235 shells, 2 anchors, 3 fireballs, best 142).

namespace {

constexpr const char* kScreenButtons = "Canvas/MainPanel/ScreenButtons/";

bool Settle(ScreenStage& s, double seconds) {
    s.Run(seconds);
    return true;
}
bool OpenScreen(ScreenStage& s, const char* button) {
    return s.Press(std::string(kScreenButtons) + button) && Settle(s, 1.5);
}
// The field of a game some way in: levels with ice and locks, several rows risen.
bool MidGame(ScreenStage& s) {
    s.Play();
    auto* spawner = GameObject::Find("SpawnerBubble");
    auto* manager = GameObject::Find("GameManager");
    if (!spawner || !manager || !GameEvents::current) return false;
    auto& sp = *spawner->GetComponent<SpawnerBubble>();
    sp.currentLevel = 6;
    SpawnerBubble::generatedBubbleNumber.clear();
    for (int round = 0; round < 6; ++round) {
        GameEvents::current->GeneratBubble();
        s.Run(0.5);
    }
    manager->GetComponent<GameManager>()->Score(57);
    manager->GetComponent<GameManager>()->Shell(12);
    return Settle(s, 0.5);
}
bool GameOver(ScreenStage& s, int score) {
    s.Play();
    auto* manager = GameObject::Find("GameManager");
    if (!manager || !GameEvents::current) return false;
    manager->GetComponent<GameManager>()->Score(score);
    manager->GetComponent<GameManager>()->Shell(9);
    GameEvents::current->GameoverActivated();
    if (!Settle(s, 5)) return false; // the tally has counted up and freed the back button
    // ... and the panel shows its last row: the way there is blocked without it.
    for (const char* panel : {"Canvas/GameOverNormal", "Canvas/GameOverBest"})
        if (GameObject* again = s.Find(std::string(panel) + "/Panel/PlayAgainButton"))
            if (again->activeInHierarchy()) return true;
    return false;
}
// A long tally, hurried by a tap on its panel two seconds in.
bool HurriedTally(ScreenStage& s) {
    s.Play();
    auto* manager = GameObject::Find("GameManager");
    if (!manager || !GameEvents::current) return false;
    manager->GetComponent<GameManager>()->Score(870);
    manager->GetComponent<GameManager>()->Shell(64);
    GameEvents::current->GameoverActivated();
    s.Run(2);
    return s.Press("Canvas/GameOverBest/Panel") && Settle(s, 0.5); // 870 beats the best, 142
}
// The system's back gesture during a game.
bool Paused(ScreenStage& s) {
    s.Play();
    s.Run(1.5);
    s.engine().Module<Input>().Back();
    return Settle(s, 0.2) && s.engine().paused();
}
bool AnchorRound(ScreenStage& s) {
    if (!MidGame(s) || !s.Press("AnchorButton")) return false;
    s.Run(0.2);
    GameObject* marker = GameObject::Find("Marker3");
    Camera* cam = Camera::main();
    if (!marker || !cam) return false;
    s.Tap(cam->WorldToScreenPoint(marker->transform().position()).xy());
    return Settle(s, 0.35); // the anchor on its way down through the field
}
// A first game, the finger halfway through its drag.
bool FirstGame(ScreenStage& s) {
    DataContainer::instance->AimHintSeen(false);
    s.Play();
    return Settle(s, 1.4);
}
// The anchor button pressed with no anchor left.
bool NoAnchorLeft(ScreenStage& s) {
    DataContainer::instance->AnchorAmount(0);
    s.Play();
    s.Run(1.5);
    return s.Press("Canvas/TopBand/AnchorButton") && Settle(s, 0.5);
}
// Today's daily game (the stage's clock says 4 January 2027: day 4) ended; `before` is a result the day
// already has, which makes this game practice.
bool DailyOver(ScreenStage& s, int score, std::optional<int> before) {
    if (before) {
        DataContainer::instance->SaveDailyResult(4, *before);
        DataContainer::instance->SaveDailyLink(4, "https://example.org/#g1.daily");
    }
    GameMode& next = GameMode::Next();
    next.kind = GameMode::Kind::Daily;
    next.day = 4;
    next.rowSeed = DailySeed(4);
    return GameOver(s, score);
}
// A friend's game of 112, verified, answered with 87.
bool ChallengeOver(ScreenStage& s) {
    GameMode& next = GameMode::Next();
    next.kind = GameMode::Kind::Challenge;
    next.day = 4;
    next.rowSeed = DailySeed(4);
    ChallengeResults::Get().friendResult = ChallengeResult{112, true, "", next};
    return GameOver(s, 87);
}
bool Rewarded(ScreenStage& s) {
    s.Run(1.5); // the video has loaded: the bonus is ready
    return s.Press("Canvas/MainPanel/BonusButton") && Settle(s, 4);
}

} // namespace

const std::vector<ScreenEntry>& ScreenEntries() {
    static const std::vector<ScreenEntry> entries{
        {"menu", [](ScreenStage& s) { return Settle(s, 2); }},
        {"menu-daily-played",
         [](ScreenStage& s) {
             DataContainer::instance->SaveDailyResult(4, 87);
             return Settle(s, 2);
         }},
        {"gallery", [](ScreenStage& s) { return OpenScreen(s, "GalleryButton"); }},
        {"upgrade", [](ScreenStage& s) { return OpenScreen(s, "UpgradeButton"); }},
        {"shop", [](ScreenStage& s) { return OpenScreen(s, "ShopButton"); }},
        {"shop-page-two",
         [](ScreenStage& s) {
             return OpenScreen(s, "ShopButton") &&
                    s.Press("Canvas/ShopScreen/Panel/PageButtons/NextButton") && Settle(s, 1.5);
         }},
        {"profile", [](ScreenStage& s) { return OpenScreen(s, "ProfileButton"); }},
        {"settings", [](ScreenStage& s) { return OpenScreen(s, "SettingsButton"); }},
        {"play-start",
         [](ScreenStage& s) {
             s.Play();
             return Settle(s, 1.5);
         }},
        {"first-game", FirstGame},
        {"no-anchor-left", NoAnchorLeft},
        {"play-ice-and-locks", MidGame},
        {"anchor-round", AnchorRound},
        {"game-over", [](ScreenStage& s) { return GameOver(s, 87); }},
        {"game-over-best", [](ScreenStage& s) { return GameOver(s, 150); }},
        {"game-over-hurried", HurriedTally},
        {"daily-game-over", [](ScreenStage& s) { return DailyOver(s, 87, std::nullopt); }},
        {"daily-practice", [](ScreenStage& s) { return DailyOver(s, 150, 87); }},
        {"challenge-answered", ChallengeOver},
        {"game-over-shared",
         [](ScreenStage& s) {
             return GameOver(s, 87) && s.Press("Canvas/GameOverNormal/Panel/ShareButton") && Settle(s, 0.5);
         }},
        {"paused", Paused},
        {"double-score",
         [](ScreenStage& s) {
             DataContainer::instance->X2Score(true); // as the prize draw leaves it
             s.Play();
             return Settle(s, 1.5);
         }},
        {"interstitial",
         [](ScreenStage& s) {
             s.Run(1);                                                        // loaded
             return s.Press("Canvas/MainPanel/PlayButton") && Settle(s, 3.5); // its close button shows
         }},
        {"rewarded-video", Rewarded},
        {"prize-draw",
         [](ScreenStage& s) {
             if (!Rewarded(s)) return false;
             s.Run(s.ads().rewardedSecondsLeft() + 0.5);
             return s.Press("AdClose") && Settle(s, 1.5);
         }},
        {"prize-won",
         [](ScreenStage& s) {
             if (!Rewarded(s)) return false;
             s.Run(s.ads().rewardedSecondsLeft() + 0.5);
             // the prize's picture with its name, on its way up
             return s.Press("AdClose") && Settle(s, 1.5) && s.Press("centerShit") && Settle(s, 0.6);
         }},
    };
    return entries;
}

const std::vector<ScreenShape>& ScreenShapes() {
    // Phones are taken at their narrowest common width, 360 dp, so a 48 dp target is at its largest in
    // pixels; the tablet is 768 dp wide. The notch and gesture bar: a 40 dp status bar with a camera
    // hole and a 24 dp gesture bar.
    static const std::vector<ScreenShape> shapes{
        {"1080x1920", 1080, 1920, {}, 3}, {"1080x2340", 1080, 2340, {}, 3},
        {"1080x2400", 1080, 2400, {}, 3}, {"1440x3200-notch", 1440, 3200, {0, 160, 0, 96}, 4},
        {"1536x2048", 1536, 2048, {}, 2},
    };
    return shapes;
}

// ---- a stage -----------------------------------------------------------------------------------------

ScreenStage::ScreenStage(const ScreenShape& shape)
    : shape_(shape), oldSaves_(SaveFileStore::Shared().Folder()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tidepop-screens-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    if (!made) {
        // Never the player's own folder: the stages write a made-up player's saves.
        std::fprintf(stderr, "tidepop: no temporary folder for the screens' saves (%s)\n", pattern.c_str());
        std::abort();
    }
    saves_ = made;
    SaveFileStore::Shared().SetFolder(saves_.string());
    static const std::int64_t start = DateTime::FromUtc(2027, 1, 4, 12).UtcTicks();
    DateTime::SetClock([] {
        Engine* e = Engine::TryCurrent();
        double t = e ? e->clock().Now() : 0;
        return DateTime::Reading{start + std::int64_t(t * double(DateTime::kTicksPerSecond)), 0};
    });
    RegisterGameScenes();
    InstallSimulatedAdNetwork(0); // as before the network's interval: the interstitial at the first play
    ads_ = dynamic_cast<SimulatedAdNetwork*>(&AdNetwork::Get());
    engine_ =
        std::make_unique<Engine>(EngineConfig{.screenWidth = shape.width, .screenHeight = shape.height});
    engine_->Module<UiSystem>().SetSafeAreaInsets(shape.safeArea);
    engine_->Module<RenderSystem>().drawing = false;
    // Every game is recorded, as in the program; the Share button's link goes to the stage's clipboard.
    engine_->Module<GameRecorder>().storeLink = false;
#ifndef __EMSCRIPTEN__
    Share::SetSharer(LinkSharer::Make(
        share::kSite,
        [this](const std::string& link) {
            clipboard_ = link;
            return true;
        },
        nullptr));
#endif
    SeedGame(3);

    // The player's records, written before the menu starts, as a player who has played a while has them.
    EnsureDataContainer();
    engine_->Step();
    DataContainer& d = *DataContainer::instance;
    d.FireBallLVL(2);
    d.FireBallStar(3);
    d.PearlAmount(14);
    d.ShellAmount(235);
    d.AnchorAmount(2);
    d.FireBallAmount(3);
    d.BackgroundUnlocked({1, 2, 3, 5, 9});
    d.PlayerLastScore(87);
    d.PlayerHighScore(142);
    d.PlayerPlayedCounter(23);
    d.AimHintSeen(true);
    d.Save1ValuesChanged();
    d.Save2ValuesChanged();
    d.SaveSetting();
    d.SaveHints();
    engine_->LoadSceneNow(kMenuSceneIndex);
    engine_->Step();
}

ScreenStage::~ScreenStage() {
    ChallengeResults::Get() = {};
    GameMode::Reset();
    Share::SetSharer({});
    engine_.reset();
    AdNetwork::Set(nullptr);
    DateTime::UseSystemClock();
    SaveFileStore::Shared().SetFolder(oldSaves_);
    std::error_code ec;
    if (!saves_.empty()) std::filesystem::remove_all(saves_, ec);
}

void ScreenStage::Run(double seconds) {
    engine_->RunFor(seconds);
}

GameObject* ScreenStage::Find(const std::string& path) const {
    return FindByPath(*engine_, path);
}

void ScreenStage::Tap(Vec2 at) {
    auto& in = engine_->Module<Input>();
    in.Down(0, at);
    engine_->Step();
    in.Up(0, at);
    engine_->Step();
}

bool ScreenStage::Press(const std::string& path) {
    GameObject* o = Find(path);
    if (!o) return false;
    UiSystem::Rect r = engine_->Module<UiSystem>().ScreenRect(*o);
    if (r.width() <= 0 || r.height() <= 0) return false;
    Tap({(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2});
    return true;
}

void ScreenStage::Play() {
    engine_->LoadSceneNow(kPlaySceneIndex);
    engine_->Step();
}

bool ScreenStage::SavePng(const std::filesystem::path& file) {
    auto& render = engine_->Module<RenderSystem>();
    render.drawing = true;
    engine_->Step();
    render.drawing = false;
    std::string error;
    if (render.SaveScreenshot(file.string(), error)) return true;
    std::fprintf(stderr, "tidepop: --screens: %s\n", error.c_str());
    return false;
}

bool WriteScreens(const std::filesystem::path& dir) {
    bool ok = true;
    for (const ScreenShape& shape : ScreenShapes()) {
        std::error_code ec;
        std::filesystem::create_directories(dir / shape.name, ec);
        if (ec) {
            std::fprintf(stderr, "tidepop: cannot make the folder %s: %s\n", (dir / shape.name).c_str(),
                         ec.message().c_str());
            return false;
        }
        int n = 0;
        for (const ScreenEntry& entry : ScreenEntries()) {
            char number[16];
            std::snprintf(number, sizeof number, "%02d-", ++n);
            std::filesystem::path file = dir / shape.name / (number + entry.name + ".png");
            ScreenStage stage(shape);
            if (!entry.reach(stage)) {
                std::fprintf(stderr, "tidepop: the screen %s could not be reached on %s\n",
                             entry.name.c_str(), shape.name.c_str());
                ok = false;
                continue;
            }
            if (!stage.SavePng(file)) {
                std::fprintf(stderr, "tidepop: could not write %s\n", file.c_str());
                ok = false;
            }
        }
        std::printf("%s: %d screens\n", shape.name.c_str(), n);
    }
    return ok;
}

} // namespace tp
