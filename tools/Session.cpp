#include "tools/Session.hpp"

#include "engine/ads/AdNetwork.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/core/Random.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/platform/DateTime.hpp"
#include "engine/save/SaveFileStore.hpp"
#include "game/core/DataContainer.hpp"
#include "game/scenes/MenuScene.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/share/GameRecorder.hpp"
#include "game/share/StateHash.hpp"
#include "tools/RunRecorder.hpp"
#include "tools/ScratchSaves.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tp {
namespace {

// The records in a folder (a record's name is an identifier; the store's own files all have a dot).
std::vector<std::string> SaveNames(const std::string& folder) {
    std::vector<std::string> names, ids;
    std::string ignored;
    FileOps::System().List(folder, names, ignored);
    for (std::string& name : names)
        if (SaveFileStore::IsIdentifier(name)) ids.push_back(std::move(name));
    std::sort(ids.begin(), ids.end());
    return ids;
}

class ReplayFeeder : public Module {
  public:
    explicit ReplayFeeder(Engine& engine) : engine_(engine) {}
    int Order() const override { return -200; }
    void OnInput() override {
        script.QueueFrame(engine_.Module<Input>(), std::int64_t(engine_.clock().Frame()));
    }
    TouchScript script;

  private:
    Engine& engine_;
};

// Touch lines are short: this is hours of play, and far from what memory allows.
constexpr std::size_t kMaxRecordBytes = std::size_t(64) << 20;

int Median(std::vector<int> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The q-th quantile (0 to 1) by nearest rank: a value that was measured, never one between two.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t rank = std::size_t(std::ceil(q * double(v.size())));
    return v[std::min(v.size() - 1, rank > 0 ? rank - 1 : 0)];
}

double Millis(double seconds) {
    return std::round(seconds * 1000) / 1000;
}

// The local date read from game time, from a fixed moment: the same run gives the same dates.
void UseGameTimeClock() {
    static const std::int64_t start = DateTime::FromUtc(2026, 1, 1, 12).UtcTicks();
    DateTime::SetClock([] {
        Engine* e = Engine::TryCurrent();
        double t = e ? e->clock().Now() : 0;
        return DateTime::Reading{start + std::int64_t(t * double(DateTime::kTicksPerSecond)), 0};
    });
}

} // namespace

SessionResult RunSession(const SessionOptions& o) {
    SessionResult result;
    // Every refusal says what and why.
    auto fail = [&](std::string why, int code) {
        std::fprintf(stderr, "tidepop: %s\n", why.c_str());
        result.error = std::move(why);
        result.exitCode = code;
        return result;
    };

    RunRecord replay;
    if (o.replay) {
        std::string text, why;
        if (FileOps::ReadLimited(*o.replay, kMaxRecordBytes, text, why) != FileOps::ReadStatus::Ok)
            return fail("--replay: " + why, 2);
        if (!replay.Parse(text, why))
            return fail("--replay: " + *o.replay + " is not a recorded run: " + why, 2);
    }

    // Where the saves live for this run: the player's own folder only when they said so.
    SaveFileStore& store = SaveFileStore::Shared();
    ScratchSaves scratch;
    std::string oldFolder = store.Folder();
    if (o.writeDataDir && o.dataDir) {
        store.SetFolder(*o.dataDir);
    } else if (o.bot || o.replay || o.headless) {
        std::string why;
        if (!scratch.Make(o.replay ? std::string() : o.dataDir.value_or(std::string()), why))
            return fail(why, 1);
        store.SetFolder(scratch.Path());
    } else if (o.dataDir) {
        store.SetFolder(*o.dataDir);
    }
    struct RestoreFolder {
        std::string folder;
        ~RestoreFolder() {
            SaveFileStore::Shared().SetFolder(folder);
            DateTime::UseSystemClock();
        }
    } restore{oldFolder};
    if (o.replay) {
        std::string why;
        // The run starts from the record's saves alone (only ever in the player's folder when asked for).
        for (const std::string& id : SaveNames(store.Folder()))
            if (!store.Remove(id, why))
                return fail("--replay: cannot clear " + store.PathOf(id) + ": " + why, 1);
        for (const auto& [id, bytes] : replay.saves)
            if (!store.WriteBytes(id, bytes, why))
                return fail("--replay: cannot write the save " + id + " into " + store.Folder() + ": " + why,
                            1);
    }

    int width = o.replay ? replay.screenWidth : o.screenWidth;
    int height = o.replay ? replay.screenHeight : o.screenHeight;
    int scene = o.replay ? replay.scene : o.startScene;
    result.seed = o.replay ? replay.seed : o.seed ? *o.seed : Random::EntropySeed() & ((1ull << 62) - 1);
    bool seeded = o.replay || o.seed || o.bot;

    RegisterGameScenes();
    std::optional<double> adInterval = o.replay ? replay.adInterval : o.adInterval;
    // A fresh network, nothing loaded or shown from an earlier run in this process; the simulated one even
    // on a page with a real one, so a replay in the page is the native run.
    InstallSimulatedAdNetwork(adInterval);
    // ...and it goes with the run, as the game-time clock does: whatever plays next in this process (a
    // test) meets no banner of it and reads the real date.
    struct NetworkOfTheRun {
        ~NetworkOfTheRun() {
            AdNetwork::Set(nullptr);
            DateTime::UseSystemClock();
        }
    } networkOfTheRun;
    EngineConfig config;
    config.headless = o.headless;
    config.screenWidth = width, config.screenHeight = height;
    Engine engine(config);
    if (seeded) {
        SeedGame(result.seed);
        UseGameTimeClock();
    }

    GameRecorder& games = engine.Module<GameRecorder>();
    games.onGameRecorded = [&result, &games](const GameRecord&) {
        result.payloads.push_back(games.LastPayload());
    };
    if (o.site) games.site = *o.site;

    RunRecorder* recorder = nullptr;
    if (o.record) {
        RunRecord header;
        header.seed = result.seed;
        header.screenWidth = width, header.screenHeight = height;
        header.scene = scene;
        header.adInterval = adInterval;
        for (const std::string& id : SaveNames(store.Folder())) {
            std::string bytes, why;
            switch (store.ReadBytes(id, bytes, why)) {
            case FileOps::ReadStatus::Ok:
                header.saves[id] = bytes;
                break;
            case FileOps::ReadStatus::Missing:
                break;
            default:
                return fail("--record: cannot record the save " + id + ": " + why, 2);
            }
        }
        recorder = &engine.Module<RunRecorder>();
        std::string why;
        if (!recorder->Open(*o.record, header, why)) return fail("--record: " + why, 2);
    }
    Autoplayer* bot = nullptr;
    if (o.bot) {
        bot = &engine.Module<Autoplayer>();
        bot->gamesWanted = o.games;
        bot->skill = o.skill;
        bot->dragTicks = o.dragTicks;
        bot->Seed(result.seed);
    }
    if (o.replay) engine.Module<ReplayFeeder>().script = replay.touches;

    // The menu scene makes the store, and it has loaded the records by the time play begins.
    if (scene != 0) StartDataContainer();
    auto wallStart = std::chrono::steady_clock::now();
    if (!o.headless) {
        // A recorded game played by hand in the window.
        WindowOptions window;
        window.firstScene = scene;
        window.seconds = o.seconds.value_or(0);
        if (bot) window.fastForward = [bot] { return !bot->done(); }; // the same steps as headless
        result.exitCode = RunWindow(engine, window);
    } else {
        engine.LoadSceneNow(scene);
        std::uint64_t frames = 0;
        if (o.replay)
            frames = std::uint64_t(replay.endFrame.value_or(replay.touches.LastFrame() + 600));
        else if (o.frames || o.seconds)
            frames = std::max<std::uint64_t>(std::uint64_t(o.frames.value_or(0)),
                                             std::uint64_t(std::ceil(o.seconds.value_or(0) * 60 - 1e-9)));
        CatchStopSignals();
        auto stopped = [] { return StopSignal() != 0; };
        double frame = 1.0 / std::max(o.fps, 1);
        if (bot) {
            // Asked before every tick, not every frame: a frame of a slow display holds several.
            engine.Step(std::numeric_limits<int>::max(), frame, [&] {
                if (bot->done() || stopped()) return true;
                if (o.beforeTick) o.beforeTick(engine);
                return false;
            });
            // A last tick so the game's end is settled the same way in every run of these touches.
            if (!stopped()) engine.Step(1, frame);
        } else {
            engine.Step(int(frames), frame, stopped);
        }
        if (StopSignal()) result.exitCode = EndByStopSignal(engine);
    }
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    result.frames = engine.clock().Frame();
    result.gameSeconds = engine.clock().Now();
    result.hash = StateHash::Of(engine);
    if (bot) {
        result.games = bot->results();
        result.bonuses = bot->bonusesTaken();
        for (const auto& g : result.games) result.peakObjects = std::max(result.peakObjects, g.peakObjects);
        if (bot->stuck()) {
            result.error = "the autoplayer is stuck: " + bot->stuckReason();
            result.exitCode = 1;
        }
    }
    if (recorder) recorder->Close();
    if (!o.quiet) {
        std::fputs(SummaryText(result, o.json).c_str(), stdout);
        if (o.hash && !o.json) std::printf("hash %s\n", StateHash::Hex(result.hash).c_str());
        std::fflush(stdout);
    }
    if (!result.error.empty()) std::fprintf(stderr, "tidepop: %s\n", result.error.c_str());
    return result;
}

std::string SummaryText(const SessionResult& r, bool json) {
    std::vector<int> scores, rounds;
    std::vector<double> shots;
    for (const auto& g : r.games) {
        scores.push_back(g.score), rounds.push_back(g.rounds);
        shots.insert(shots.end(), g.shotSeconds.begin(), g.shotSeconds.end());
    }
    const double shotMedian = Quantile(shots, 0.5), shotP90 = Quantile(shots, 0.9),
                 shotLongest = Quantile(shots, 1);
    double speed = r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0;
    if (json) {
        nlohmann::ordered_json j;
        j["seed"] = r.seed;
        j["games"] = nlohmann::ordered_json::array();
        for (const auto& g : r.games)
            j["games"].push_back({{"score", g.score},
                                  {"rounds", g.rounds},
                                  {"level", g.level},
                                  {"shells", g.shells},
                                  {"seconds", std::round(g.seconds * 1000) / 1000},
                                  {"peak_objects", g.peakObjects},
                                  {"start_objects", g.startObjects},
                                  {"resident_mb", std::round(g.residentMb * 10) / 10}});
        j["median_score"] = Median(scores);
        j["median_rounds"] = Median(rounds);
        j["bonuses"] = r.bonuses;
        j["shots"] = shots.size();
        j["median_shot_seconds"] = Millis(shotMedian);
        j["p90_shot_seconds"] = Millis(shotP90);
        j["longest_shot_seconds"] = Millis(shotLongest);
        j["frames"] = r.frames;
        j["game_seconds"] = std::round(r.gameSeconds * 1000) / 1000;
        j["wall_seconds"] = std::round(r.wallSeconds * 1000) / 1000;
        j["game_seconds_per_wall_second"] = std::round(speed * 10) / 10;
        j["hash"] = StateHash::Hex(r.hash);
        if (!r.error.empty()) j["error"] = r.error;
        return j.dump() + "\n";
    }
    std::string out;
    char line[256];
    if (r.games.empty()) {
        std::snprintf(line, sizeof line, "%llu frames, %.1f game s in %.2f wall s\n",
                      static_cast<unsigned long long>(r.frames), r.gameSeconds, r.wallSeconds);
        return line;
    }
    for (std::size_t i = 0; i < r.games.size(); ++i) {
        const auto& g = r.games[i];
        std::snprintf(line, sizeof line, "game %zu: score %d, rounds %d, level %d, shells %d, %.1f game s\n",
                      i + 1, g.score, g.rounds, g.level, g.shells, g.seconds);
        out += line;
    }
    std::snprintf(line, sizeof line,
                  "%zu game%s, seed %llu: median score %d, median rounds %d, %d prize draw%s; %.1f game s in "
                  "%.2f wall s (%.0f game s per wall s)\n",
                  r.games.size(), r.games.size() == 1 ? "" : "s", static_cast<unsigned long long>(r.seed),
                  Median(scores), Median(rounds), r.bonuses, r.bonuses == 1 ? "" : "s", r.gameSeconds,
                  r.wallSeconds, speed);
    out += line;
    std::snprintf(line, sizeof line,
                  "%zu shot%s, launch to home: median %.2f s, 90th percentile %.2f s, longest %.2f s\n",
                  shots.size(), shots.size() == 1 ? "" : "s", shotMedian, shotP90, shotLongest);
    out += line;
    return out;
}

} // namespace tp
