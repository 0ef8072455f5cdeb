#include "app/Options.hpp"

#include "game/core/GameMode.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace tp {

const char* UsageText() {
    return "usage: tidepop [options]\n"
           "  --help                 this text\n"
           "  --version              print the version\n"
           "  --data-dir DIR         where the save files live (default $XDG_DATA_HOME/tidepop)\n"
           "  --write-data-dir       let --headless, --input, --bot and --replay runs play on the saves of\n"
           "                         --data-dir itself (they play on a scratch copy otherwise)\n"
           "  --dump-data            print the player's saved values as JSON and exit\n"
           "  --headless             run without a window or audio device\n"
           "  --seconds S            headless: run S seconds of game time\n"
           "  --frames N             headless: run N ticks of the simulation (60 a second)\n"
           "  --fps N                headless: frames per second, as a 90 or 120 Hz display (default 60)\n"
           "  --screen WxH           headless screen size in pixels (default 1080x1920)\n"
           "  --screenshot FILE      write the last frame as PNG\n"
           "  --safe-area L,T,R,B    screen pixels the interface keeps clear at each edge (notches)\n"
           "  --seed N               seed the game's random sources\n"
           "  --input FILE           play the touches of FILE (JSON lines)\n"
           "  --trace FILE           write what happens as JSON lines\n"
           "  --record FILE          record seed and inputs of the run\n"
           "  --replay FILE          play a recorded run back\n"
           "  --hash                 print the final state hash\n"
           "  --share-link           print the link of the last game played to its end (--data-dir's)\n"
           "  --replay-link LINK     play a shared game's link back (scratch saves; --headless: verdict)\n"
           "  --replay-payload FILE  play a shared game's payload back (the web page's way in)\n"
           "  --daily YYYY-MM-DD     play that UTC day's daily game (its rows, the standard stock)\n"
           "  --challenge-link LINK  verify a daily or challenge link's game, then play its answer; with\n"
           "                         --bot prints the friend's and the own result and the answer's link\n"
           "  --challenge-payload FILE  the same from a payload file (the web page's way in)\n"
           "  --site URL             where shared links point\n"
           "  --bot [--games N] [--json]  let the autoplayer play N games\n"
           "  --bot-skill X          the autoplayer's share of best shots, 0 to 1 (default 1)\n"
           "  --scene N              start in scene N (0 menu, 1 play)\n"
           "  --screens DIR          draw every screen on every checked screen shape into DIR\n"
           "  --art-sheet FILE       draw every picture of the game on one sheet, as PNG\n"
           "  --ad-interval S        least seconds between advertisements before play (default 120)\n";
}

namespace {
bool ToInt(std::string_view s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// Why a well-formed date has no daily game.
std::string DailyRefusal(int y, int m, int d) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (m < 1 || m > 12 || d < 1 || d > (m == 2 && leap ? 29 : kDays[m - 1]))
        return " is not a day of the calendar";
    if (y < 2027) return " is before the first daily game (2027-01-01, day 1)";
    return " is past the last daily game (2126-12-07, day " + std::to_string(kMaxDailyNumber) + ")";
}
} // namespace

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs " + what;
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        auto integer = [&](long long lo, long long hi) -> std::optional<long long> {
            auto v = value("a number");
            long long n;
            if (!v) return std::nullopt;
            if (!ToInt(*v, n) || n < lo || n > hi) {
                error = std::string(a) + ": not a number in range: " + *v;
                return std::nullopt;
            }
            return n;
        };
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--dump-data")
            o.dumpData = true;
        else if (a == "--bot")
            o.bot = true;
        else if (a == "--json")
            o.json = true;
        else if (a == "--hash")
            o.hash = true;
        else if (a == "--write-data-dir")
            o.writeDataDir = true;
        else if (a == "--data-dir") {
            if (!(o.dataDir = value("a folder"))) return std::nullopt;
            // An empty name would put the saves at the filesystem's root; a dash is a forgotten value.
            const std::string& d = *o.dataDir;
            if (d.find_first_not_of(" \t\r\n") == std::string::npos) {
                error = "--data-dir: an empty folder name: give the folder for the save files";
                return std::nullopt;
            }
            if (d[0] == '-') {
                error = "--data-dir: \"" + d + "\" looks like an option, not a folder (write ./" + d +
                        " for a folder of that name)";
                return std::nullopt;
            }
        } else if (a == "--input") {
            if (!(o.input = value("a file"))) return std::nullopt;
        } else if (a == "--trace") {
            if (!(o.trace = value("a file"))) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!(o.screenshot = value("a file"))) return std::nullopt;
        } else if (a == "--record") {
            if (!(o.record = value("a file"))) return std::nullopt;
        } else if (a == "--replay") {
            if (!(o.replay = value("a file"))) return std::nullopt;
        } else if (a == "--share-link") {
            o.shareLink = true;
        } else if (a == "--replay-link") {
            if (!(o.replayLink = value("a link"))) return std::nullopt;
        } else if (a == "--replay-payload") {
            if (!(o.replayPayload = value("a file"))) return std::nullopt;
        } else if (a == "--daily") {
            auto v = value("a date, YYYY-MM-DD");
            if (!v) return std::nullopt;
            int y = 0, m = 0, d = 0;
            char tail = 0;
            // Exactly four, two and two digits: a sign or a space would slip past sscanf.
            bool form = v->size() == 10;
            for (std::size_t k = 0; form && k < 10; ++k)
                form = k == 4 || k == 7 ? (*v)[k] == '-' : (*v)[k] >= '0' && (*v)[k] <= '9';
            if (!form || std::sscanf(v->c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) {
                error = "--daily: expected a date as YYYY-MM-DD, for example 2027-03-14: " + *v;
                return std::nullopt;
            }
            o.daily = DailyNumber(y, m, d);
            if (!o.daily) {
                error = "--daily: " + *v + DailyRefusal(y, m, d);
                return std::nullopt;
            }
        } else if (a == "--challenge-link") {
            if (!(o.challengeLink = value("a link"))) return std::nullopt;
        } else if (a == "--challenge-payload") {
            if (!(o.challengePayload = value("a file"))) return std::nullopt;
        } else if (a == "--site") {
            if (!(o.site = value("an address"))) return std::nullopt;
            // The fragment is the link's own: an address with one would make links no page can read.
            if (o.site->empty() || o.site->find_first_of("# \t\r\n") != std::string::npos) {
                error = "--site: expected an address without spaces or '#': " + *o.site;
                return std::nullopt;
            }
        } else if (a == "--art-sheet") {
            if (!(o.artSheet = value("a file"))) return std::nullopt;
        } else if (a == "--screens") {
            if (!(o.screens = value("a folder"))) return std::nullopt;
        } else if (a == "--seed") {
            auto n = integer(0, (1LL << 62));
            if (!n) return std::nullopt;
            o.seed = std::uint64_t(*n);
        } else if (a == "--frames") {
            auto n = integer(0, 100000000);
            if (!n) return std::nullopt;
            o.frames = int(*n);
        } else if (a == "--fps") {
            auto n = integer(10, 480);
            if (!n) return std::nullopt;
            o.fps = int(*n);
        } else if (a == "--games") {
            auto n = integer(1, 1000000);
            if (!n) return std::nullopt;
            o.games = int(*n);
        } else if (a == "--scene") {
            auto n = integer(0, 1);
            if (!n) return std::nullopt;
            o.startScene = int(*n);
        } else if (a == "--seconds" || a == "--ad-interval") {
            auto v = value("a number of seconds");
            if (!v) return std::nullopt;
            char* end = nullptr;
            double s = std::strtod(v->c_str(), &end);
            if (end == v->c_str() || *end || !(s >= 0) || s > 1e7) {
                error = std::string(a) + ": not a number of seconds: " + *v;
                return std::nullopt;
            }
            (a == "--seconds" ? o.seconds : o.adInterval) = s;
        } else if (a == "--bot-skill") {
            auto v = value("a number from 0 to 1");
            if (!v) return std::nullopt;
            char* end = nullptr;
            double k = std::strtod(v->c_str(), &end);
            if (end == v->c_str() || *end || !(k >= 0 && k <= 1)) {
                error = "--bot-skill: not a number from 0 to 1: " + *v;
                return std::nullopt;
            }
            o.botSkill = float(k);
        } else if (a == "--safe-area") {
            auto v = value("L,T,R,B");
            if (!v) return std::nullopt;
            float q[4];
            char tail = 0;
            if (std::sscanf(v->c_str(), "%f,%f,%f,%f%c", &q[0], &q[1], &q[2], &q[3], &tail) != 4 ||
                !std::all_of(q, q + 4, [](float f) { return f >= 0 && f <= 4096; })) {
                error = "--safe-area: expected four pixel counts L,T,R,B, for example 0,132,0,63: " + *v;
                return std::nullopt;
            }
            std::copy(q, q + 4, o.safeArea);
        } else if (a == "--screen") {
            auto v = value("WxH");
            if (!v) return std::nullopt;
            auto x = v->find('x');
            long long w, h;
            if (x == std::string::npos || !ToInt(std::string_view(*v).substr(0, x), w) ||
                !ToInt(std::string_view(*v).substr(x + 1), h) || w < 16 || h < 16 || w > 8192 || h > 8192) {
                error = "--screen: expected WxH, for example 1080x1920: " + *v;
                return std::nullopt;
            }
            o.screenWidth = int(w), o.screenHeight = int(h);
        } else {
            error = "unknown option: " + std::string(a);
            return std::nullopt;
        }
    }
    const int modes = int(bool(o.daily)) + int(bool(o.challengeLink)) + int(bool(o.challengePayload));
    if (modes > 1) {
        error = "--daily, --challenge-link and --challenge-payload go one at a time: a game has one seed";
        return std::nullopt;
    }
    if (modes && (o.replay || o.record || o.input || o.replayLink || o.replayPayload || o.shareLink)) {
        error = "--daily and the challenge options play a new game: they do not go with --replay, "
                "--record, --input, --replay-link, --replay-payload or --share-link";
        return std::nullopt;
    }
    if (o.writeDataDir && !o.dataDir) {
        error = "--write-data-dir needs --data-dir: name the folder whose saves the run may change";
        return std::nullopt;
    }
    return o;
}

int RefuseOption(const char* option, const std::string& why) {
    std::fprintf(stderr, "tidepop: %s: %s\n", option, why.c_str());
    return 2;
}

} // namespace tp
