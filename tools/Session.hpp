// Session: the autoplayer's runs, recorded runs and their replays (tidepop --bot, --record, --replay,
// --hash).
//
//     SessionOptions o;
//     o.bot = true, o.games = 20, o.seed = 1;
//     SessionResult r = RunSession(o);     // plays, prints the summary unless quiet
//
// The autoplayer, replays and headless runs play in a scratch folder of their
// own (removed afterwards), so they never touch the player's saves: the
// autoplayer's holds a copy of --data-dir's saves (none without it, so every
// run starts from the same data), a replay's the saves of its record. Only
// `writeDataDir` (--write-data-dir) lets them play on --data-dir itself. A seeded run (and every replay) also
// reads the local date from game time, starting at a fixed moment, so the
// bonus cooldown is part of the same pure function of the input.
#pragma once

#include "tools/Autoplayer.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tp {

class Engine;

struct SessionOptions {
    bool bot = false;
    int games = 1;
    float skill = 1;                  ///< the autoplayer's (Autoplayer::skill)
    int dragTicks = 0;                ///< the autoplayer's (Autoplayer::dragTicks)
    std::optional<double> adInterval; ///< seconds between interstitials; a replay takes its record's
    std::optional<std::uint64_t> seed;
    std::optional<std::string> dataDir;
    bool writeDataDir = false; ///< play on dataDir itself, not on a scratch copy
    std::optional<std::string> record;
    std::optional<std::string> replay;
    bool hash = false;
    bool json = false;
    bool headless = true;
    int screenWidth = 1080, screenHeight = 1920;
    int startScene = 0;                      ///< build index; a replay takes its record's
    std::optional<int> frames;               ///< without the bot: ticks to run
    int fps = 60;                            ///< headless: frames per second of game time (ticks stay at 60)
    std::optional<double> seconds;           ///< without the bot: game seconds to run
    bool quiet = false;                      ///< no summary on stdout (tests)
    std::optional<std::string> site;         ///< where the games' links point (GameRecorder::site)
    std::function<void(Engine&)> beforeTick; ///< headless autoplayer runs: called before every tick (tests)
};

struct SessionResult {
    int exitCode = 0;
    std::string error;
    std::uint64_t seed = 0;
    std::uint64_t hash = 0;
    std::uint64_t frames = 0;
    std::vector<Autoplayer::GameResult> games;
    double wallSeconds = 0, gameSeconds = 0;
    std::size_t peakObjects = 0;
    int bonuses = 0;                                 ///< prize draws the autoplayer played between games
    std::vector<std::vector<std::uint8_t>> payloads; ///< every finished game's recording (GameRecorder)
};

SessionResult RunSession(const SessionOptions& options);
/// The summary as printed (one JSON object with `json`).
std::string SummaryText(const SessionResult& result, bool json);

} // namespace tp
