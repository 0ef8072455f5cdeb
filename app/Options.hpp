// The command line of tidepop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tp {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool dumpData = false;
    bool bot = false;
    bool json = false;
    bool hash = false;
    std::optional<std::string> dataDir;
    bool writeDataDir = false; ///< headless, scripted and autoplayer runs may write dataDir's saves
    std::optional<std::uint64_t> seed;
    std::optional<std::string> input;      ///< JSON-lines touches to play
    std::optional<std::string> trace;      ///< JSON-lines trace to write
    std::optional<std::string> screenshot; ///< PNG of the last frame
    std::optional<std::string> record;
    std::optional<std::string> replay;
    std::optional<std::string> site;             ///< where shared links point
    bool shareLink = false;                      ///< print the last finished game's link
    std::optional<std::string> replayLink;       ///< play a shared game's link
    std::optional<std::string> replayPayload;    ///< play a shared game's payload file (the page's way in)
    std::optional<std::uint32_t> daily;          ///< --daily: the day's number (the date was checked)
    std::optional<std::string> challengeLink;    ///< play the game of a daily or challenge link
    std::optional<std::string> challengePayload; ///< the same from a payload file (the page's way in)
    std::optional<std::string> artSheet;
    std::optional<std::string> screens; ///< folder for every screen on every shape (make screens)
    std::optional<double> seconds;      ///< headless: game seconds to run
    std::optional<int> frames;          ///< headless: ticks of the simulation to run
    int fps = 60;                       ///< headless: frames drawn per second of game time
    int games = 1;
    float botSkill = 1; ///< the autoplayer's share of best shots, 0 to 1
    std::optional<double>
        adInterval; ///< least seconds between interstitials (the network's default if unset)
    int screenWidth = 1080, screenHeight = 1920;
    float safeArea[4] = {0, 0, 0, 0}; ///< interface insets in screen pixels: left, top, right, bottom
    int startScene = -1;              ///< build index to start in; -1: the game's first scene
};

/// Parses argv; on error returns nullopt and sets `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();
/// Says on stderr why an option's work is refused ("tidepop: OPTION: WHY") and gives the exit code, 2.
int RefuseOption(const char* option, const std::string& why);

} // namespace tp
