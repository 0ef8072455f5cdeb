// A shared game's payload and link text: exact round trips, and every refusal with its reason.
#include "game/share/GameRecord.hpp"
#include "game/share/ShareLink.hpp"
#include "game/share/ShareTuning.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace tp::test {
namespace {

using Kind = GameRecord::Event::Kind;

// A small game that uses every field, with floats that are not whole eighths (raw bits), a negative
// zero, the smallest and largest floats, a screen change and an event queued at the start.
GameRecord Fixture() {
    GameRecord g;
    g.rulesVersion = share::kRulesVersion;
    g.engineAtBuild = {0x1234567890abcdefull | 1, 0xfedcba0987654321ull};
    g.spawnerAtBuild = {7, 9};
    g.engineAtStart = {0xffffffffffffffffull, 0};
    g.spawnerAtStart = {11, 0x8000000000000000ull};
    g.clockNow = 345 * 720720000ll + 12, g.clockDelta = 12012000, g.clockFrame = 20700;
    g.screen = {1080, 2340, 0, 132.5f, 0, 63.25f, 160};
    g.bannerHeight = 160;
    g.values.fireBallLvl = 3, g.values.shellAmount = std::numeric_limits<std::int32_t>::max();
    g.values.pearlAmount = 1 << 30, g.values.highScore = 1260;
    g.values.backgroundUnlocked = {1, 4, 12};
    g.values.music = false, g.values.x2Score = true;
    g.held = {{0, TouchPhase::Stationary, 540, 1608}, {3, TouchPhase::Ended, 0.1f, -0.0f}};
    g.events = {
        {0, Kind::Up, 0, 540, 1608, {}},
        {1, Kind::Down, 0, 540.125f, 1500.3f, {}},
        {1, Kind::Move, 0, std::numeric_limits<float>::denorm_min(), 15359.99f, {}},
        {2, Kind::Screen, 0, 0, 0, {1200, 1920, 1, 2, 3, 4, 0}},
        {2, Kind::Back, 0, 0, 0, {}},
        {900, Kind::Hidden, 0, 0, 0, {}},
        {901, Kind::Cancel, 9, -7679.993f, 1e-30f, {}},
        {70000, Kind::Up, 31, 1.0f / 3.0f, 2048, {}},
    };
    g.length = 70001;
    g.score = 302;
    g.hash = 0xf65154a17d673077ull;
    return g;
}

bool Decodes(const std::vector<std::uint8_t>& bytes, std::string& why, GameRecord* out = nullptr) {
    GameRecord g;
    bool ok = g.Decode(bytes, share::kRulesVersion, why);
    if (out) *out = g;
    return ok;
}

// A payload whose checksum is right for whatever its bytes are.
std::vector<std::uint8_t> Resealed(std::vector<std::uint8_t> bytes) {
    if (bytes.size() < 8) return bytes;
    bytes.erase(bytes.end() - 8, bytes.end()); // the old checksum
    std::uint64_t sum = GameRecord::Checksum(bytes.data(), bytes.size());
    for (int i = 0; i < 8; ++i) bytes.push_back(std::uint8_t(sum >> (8 * i)));
    return bytes;
}

TEST(GameRecord, EveryFieldComesBackExactly) {
    const GameRecord g = Fixture();
    GameRecord back;
    std::string why;
    ASSERT_TRUE(Decodes(g.Encode(), why, &back)) << why;
    EXPECT_EQ(back, g);
    // Bit for bit, which == on floats does not check: -0 stays negative.
    EXPECT_TRUE(std::signbit(back.held[1].y));
    // A drag costs a few bytes a move: a mouse's whole pixels less than a finger's fractions, both exact.
    struct Drag {
        const char* what;
        float x0, step;
        std::size_t mostBytesAMove;
    };
    for (Drag d : {Drag{"whole pixels", 540, 3, 4}, Drag{"fractions", 540.1234f, 2.71828f, 8}}) {
        GameRecord none = g, drag = g;
        none.events.clear(), drag.events.clear();
        for (int i = 0; i < 60; ++i)
            drag.events.push_back({std::uint32_t(i + 1),
                                   Kind::Move,
                                   0,
                                   d.x0 + d.step * float(i),
                                   1500 - d.step * float(i),
                                   {}});
        const std::size_t bytes = drag.Encode().size() - none.Encode().size();
        EXPECT_LE(bytes, 8 + 60 * d.mostBytesAMove) << d.what; // the count, and the first move from 0
        ASSERT_TRUE(Decodes(drag.Encode(), why, &back)) << why;
        EXPECT_EQ(back.events, drag.events) << d.what;
    }
}

TEST(GameRecord, DamagedPayloadsAreRefusedWithTheirReason) {
    const std::vector<std::uint8_t> good = Fixture().Encode();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    auto edited = [&](std::size_t at) {
        std::vector<std::uint8_t> b = good;
        b[at] ^= 0x20;
        return b;
    };
    auto cut = [&](std::size_t n) {
        return std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(n));
    };
    std::vector<std::uint8_t> trailing = good;
    trailing.insert(trailing.end() - 8, 0);
    std::vector<std::uint8_t> short_body = good;
    short_body.erase(short_body.end() - 20, short_body.end() - 8);
    const Case cases[] = {
        {"a byte of the magic", edited(1), "damaged: not a Tidepop game's recording"},
        {"a byte of the header (the generators)", edited(10),
         "damaged: the recording's checksum does not match"},
        {"a byte of the touches", edited(good.size() - 30),
         "damaged: the recording's checksum does not match"},
        {"a byte of the checksum", edited(good.size() - 1),
         "damaged: the recording's checksum does not match"},
        {"cut short", cut(good.size() - 5), "damaged: the recording's checksum does not match"},
        {"cut to a few bytes", cut(6), "damaged: the recording is cut short"},
        {"nothing", {}, "damaged: the recording is cut short"},
        {"resealed after a byte too many", Resealed(trailing), "damaged: the recording does not parse"},
        {"resealed after bytes were lost", Resealed(short_body), "damaged: the recording does not parse"},
        {"over a mebibyte", std::vector<std::uint8_t>(GameRecord::kMaxPayloadBytes + 1, 'T'), "too long: "},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(Decodes(c.bytes, why)) << c.what;
        EXPECT_EQ(why.rfind(c.reason, 0), 0u) << c.what << ": " << why;
    }
}

TEST(GameRecord, ValuesNoGameHasAreRefused) {
    // Each field at the edge of what a game can have decodes; a step past it is refused with its reason
    // (the checksum is right: anyone can compute it).
    using G = GameRecord;
    constexpr std::int64_t kLongestRun = G::kMaxClockTicks;
    struct Case {
        const char* what;
        void (*change)(GameRecord&);
        const char* reason; ///< nullptr: decodes
    };
    const Case cases[] = {
        {"a game over four hours long", [](G& g) { g.length = G::kMaxTicks + 1; }, "too long: "},
        {"an event after the game's end", [](G& g) { g.length = 69999; }, "damaged: an event comes after"},
        {"a clock of 2^56 ticks", [](G& g) { g.clockNow = std::int64_t(1) << 56; },
         "damaged: the recording holds a clock no running game has"},
        {"the clock of thirty days' run", [](G& g) { g.clockNow = kLongestRun; }, nullptr},
        {"a clock past thirty days", [](G& g) { g.clockNow = kLongestRun + 1; },
         "damaged: the recording holds a clock"},
        {"a frame of two seconds", [](G& g) { g.clockDelta = 2 * kTicksPerSecond; },
         "damaged: the recording holds a clock"},
        {"a frame count no clock reaches", [](G& g) { g.clockFrame = G::kMaxClockFrames + 1; },
         "damaged: the recording holds a clock"},
        {"a screen of 8 pixels", [](G& g) { g.screen.width = 8; },
         "damaged: the recording holds a screen no display has"},
        {"8K landscape", [](G& g) { g.screen = {7680, 4320, 0, 0, 0, 0, 0}; }, nullptr},
        {"8K portrait", [](G& g) { g.screen = {4320, 7680, 0, 0, 0, 0, 0}; }, nullptr},
        {"8192 x 8192", [](G& g) { g.screen = {8192, 8192, 0, 0, 0, 0, 0}; },
         "damaged: the recording holds a screen"},
        {"7680 square", [](G& g) { g.screen = {7680, 7680, 0, 0, 0, 0, 0}; },
         "damaged: the recording holds a screen"},
        {"a resize to 8192 high", [](G& g) { g.events[3].screen.height = 8192; },
         "damaged: the recording holds a screen"},
        {"a negative inset", [](G& g) { g.screen.top = -1; },
         "damaged: the recording holds a safe area outside"},
        {"insets wider than the screen", [](G& g) { g.screen.left = g.screen.right = 541; },
         "damaged: the recording holds a safe area outside"},
        {"a banner strip taller than the interface", [](G& g) { g.screen.bannerStrip = 1921; },
         "damaged: the recording holds a banner strip"},
        {"a banner of a million pixels", [](G& g) { g.bannerHeight = 1e6f; },
         "damaged: the recording holds a banner"},
        {"an endless position", [](G& g) { g.events[1].x = INFINITY; },
         "damaged: the recording holds a number that is not finite"},
        {"a touch a million pixels off", [](G& g) { g.events[6].y = -1e6f; },
         "damaged: the recording holds a touch far off the screen"},
        {"a held touch far off", [](G& g) { g.held[0].x = 1e9f; },
         "damaged: the recording holds a touch far off"},
        {"fireball level 0", [](G& g) { g.values.fireBallLvl = 0; },
         "damaged: the recording holds starting values"},
        {"fireball level 4", [](G& g) { g.values.fireBallLvl = 4; },
         "damaged: the recording holds starting values"},
        {"five stars", [](G& g) { g.values.fireBallStar = 5; },
         "damaged: the recording holds starting values"},
        {"negative anchors", [](G& g) { g.values.anchorAmount = -1; },
         "damaged: the recording holds starting values"},
        {"negative pearls", [](G& g) { g.values.pearlAmount = -5; },
         "damaged: the recording holds starting values"},
        {"background 13", [](G& g) { g.values.selectedBackground = 13; },
         "damaged: the recording holds starting values"},
        {"an unlocked background 0", [](G& g) { g.values.backgroundUnlocked.push_back(0); },
         "damaged: the recording holds an unlocked background"},
        {"a list of the first background repeated", [](G& g) { g.values.backgroundUnlocked.assign(40, 1); },
         nullptr},
        {"a negative final score", [](G& g) { g.score = -1; }, "damaged: the recording holds a score"},
    };
    for (const Case& c : cases) {
        GameRecord g = Fixture();
        c.change(g);
        std::string why;
        const bool decoded = Decodes(g.Encode(), why);
        if (!c.reason) {
            EXPECT_TRUE(decoded) << c.what << ": " << why;
            continue;
        }
        EXPECT_FALSE(decoded) << c.what;
        EXPECT_EQ(why.rfind(c.reason, 0), 0u) << c.what << ": " << why;
    }
}

TEST(GameRecord, AnotherRulesVersionIsRefusedByName) {
    GameRecord g = Fixture();
    g.rulesVersion = share::kRulesVersion + 1;
    std::string why;
    EXPECT_FALSE(Decodes(g.Encode(), why));
    EXPECT_EQ(why, "recorded under rules version " + std::to_string(share::kRulesVersion + 1) +
                       "; this game plays version " + std::to_string(share::kRulesVersion));
}

TEST(ShareLink, ALinkCarriesThePayloadExactly) {
    const std::vector<std::uint8_t> payload = Fixture().Encode();
    std::string link = ShareLink::Make("https://example.org/play/", payload);
    EXPECT_EQ(link.rfind("https://example.org/play/#g1.", 0), 0u);
    EXPECT_EQ(link.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_",
                                     std::strlen("https://example.org/play/#g1.")),
              std::string::npos);
    for (std::string text :
         {link, link.substr(link.find('#')), link.substr(link.find('#') + 1), link + "\n"}) {
        std::vector<std::uint8_t> back;
        std::string why;
        EXPECT_TRUE(ShareLink::Read(text, back, why)) << text.substr(0, 40) << ": " << why;
        EXPECT_EQ(back, payload);
    }
    // Base64url of every remainder, against RFC 4648's own examples (unpadded).
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},           {"f", "Zg"},          {"fo", "Zm8"},      {"foo", "Zm9v"},
        {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"}, {"\xfb\xff", "-_8"}};
    for (auto [plain, coded] : vectors) {
        std::vector<std::uint8_t> bytes(plain, plain + std::strlen(plain));
        EXPECT_EQ(ShareLink::Base64Url(bytes), coded);
        std::vector<std::uint8_t> back;
        EXPECT_TRUE(ShareLink::FromBase64Url(coded, back));
        EXPECT_EQ(back, bytes);
    }
}

TEST(ShareLink, DamagedAndForeignLinksAreRefusedWithTheirReason) {
    const std::string link = ShareLink::Make("https://example.org/", Fixture().Encode());
    const std::string data = link.substr(link.find("g1.") + 3);
    // Two mebibytes of zeros deflate to a few kilobytes: inflating must stop at the limit.
    const std::string bomb = ShareLink::Make("https://example.org/",
                                             std::vector<std::uint8_t>(2 * GameRecord::kMaxPayloadBytes, 0));
    ASSERT_LT(bomb.size(), share::kMaxFragmentChars);
    std::string wrongBits = link;
    wrongBits.back() = wrongBits.back() == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"another container", "https://example.org/#g2." + data,
         "this link was made by another version of Tidepop"},
        {"no fragment", "https://example.org/", "not a link to a Tidepop game"},
        {"over-long text", "https://example.org/#g1." + std::string(share::kMaxFragmentChars, 'A'),
         "too long: "},
        {"a character outside base64url", link.substr(0, link.size() - 4) + "+/==", "damaged: "},
        {"a length no bytes give", "https://example.org/#g1." + data.substr(0, (data.size() - 1) / 4 * 4 + 1),
         "damaged: the link's data is not base64url"},
        {"cut short", link.substr(0, link.size() - 40), "damaged: "},
        {"not deflate", "https://example.org/#g1.AAAAAAAA", "damaged: "},
        {"inflating to over a mebibyte", bomb, "damaged: the recording inflates to over"},
        {"the data with one edited character", wrongBits, "damaged: "},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> payload;
        std::string why;
        bool ok = ShareLink::Read(c.text, payload, why);
        // Some damage still inflates: then the payload's checksum refuses it.
        if (ok) {
            GameRecord g;
            ok = g.Decode(payload, share::kRulesVersion, why);
        }
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(why.rfind(c.reason, 0), 0u) << c.what << ": " << why;
    }
}

// A daily game as the recorder makes one: rows from the day's seed, the standard stock.
GameRecord Daily(std::uint32_t day) {
    GameRecord g = Fixture();
    g.mode.kind = GameMode::Kind::Daily, g.mode.day = day, g.mode.rowSeed = DailySeed(day);
    g.spawnerAtStart = GameRecord::RowsStart(g.mode.rowSeed);
    GameRecord::Values& v = g.values;
    v.fireBallLvl = 1, v.fireBallStar = 0, v.fireBallAmount = 0, v.anchorAmount = 0, v.x2Score = false;
    return g;
}

// The answer to `answered` (its own answer left out, as ChallengeMode leaves it).
GameRecord Answer(GameRecord answered) {
    GameRecord g = Daily(answered.mode.day);
    g.mode.kind = GameMode::Kind::Challenge;
    g.mode.rowSeed = answered.mode.rowSeed;
    g.spawnerAtStart = GameRecord::RowsStart(g.mode.rowSeed);
    g.score = 77;
    answered.mode.answered.clear();
    g.mode.answered = answered.Encode();
    return g;
}

TEST(GameRecord, DailyAndChallengeGamesComeBackExactly) {
    const GameRecord daily = Daily(36500);
    const GameRecord answer = Answer(daily);
    const GameRecord chained = Answer(answer); // the answer to an answer carries one level only
    for (const GameRecord* g : {&daily, &answer, &chained}) {
        GameRecord back;
        std::string why;
        ASSERT_TRUE(Decodes(g->Encode(), why, &back)) << why;
        EXPECT_EQ(back, *g);
    }
    GameRecord nested;
    std::string why;
    ASSERT_TRUE(Decodes(chained.mode.answered, why, &nested)) << why;
    EXPECT_EQ(nested.score, 77);
    EXPECT_TRUE(nested.mode.answered.empty());
    // An ordinary game writes none of it: its bytes are those of every earlier version.
    const std::vector<std::uint8_t> plain = Fixture().Encode(), withMode = daily.Encode();
    EXPECT_EQ(withMode.size(), plain.size() + 1 + 3 + 8 + 1);
}

TEST(GameRecord, ForgedDailyAndChallengeGamesAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    auto forged = [](GameRecord g, auto edit) {
        edit(g);
        return g.Encode();
    };
    const GameRecord daily = Daily(40);
    // An ordinary game's bytes with a tail of kind 0 (no encoder writes one).
    std::vector<std::uint8_t> kindZero = Fixture().Encode();
    kindZero.insert(kindZero.end() - 8, {0, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The answered game's length says more than the link holds: the last byte before the checksum.
    std::vector<std::uint8_t> overLong = daily.Encode();
    overLong[overLong.size() - 9] = 0x7f;
    const Case cases[] = {
        {"rows from another seed than the game says",
         forged(daily, [](GameRecord& g) { g.spawnerAtStart = GameRecord::RowsStart(g.mode.rowSeed + 1); }),
         "damaged: the game's rows do not come from its seed"},
        {"a daily game with fireballs in stock",
         forged(daily, [](GameRecord& g) { g.values.fireBallAmount = 2; }),
         "damaged: a daily or challenge game that did not start from the standard stock"},
        {"a daily game at fireball level 3", forged(daily, [](GameRecord& g) { g.values.fireBallLvl = 3; }),
         "damaged: a daily or challenge game that did not start from the standard stock"},
        {"a daily game with double score", forged(daily, [](GameRecord& g) { g.values.x2Score = true; }),
         "damaged: a daily or challenge game that did not start from the standard stock"},
        {"a daily game with another day's seed",
         forged(daily,
                [](GameRecord& g) {
                    g.mode.rowSeed = DailySeed(41);
                    g.spawnerAtStart = GameRecord::RowsStart(g.mode.rowSeed);
                }),
         "damaged: a daily game whose seed is not its day's"},
        {"a daily game of day 0", forged(daily, [](GameRecord& g) { g.mode.day = 0; }),
         "damaged: a daily game whose seed is not its day's"},
        {"a day past the last", forged(daily, [](GameRecord& g) { g.mode.day = kMaxDailyNumber + 1; }),
         "damaged: the recording holds a day number past the last daily game"},
        {"a kind there is not", forged(daily, [](GameRecord& g) { g.mode.kind = GameMode::Kind(3); }),
         "damaged: the recording holds a kind of game there is not"},
        {"a tail on an ordinary game", Resealed(kindZero), "damaged: the recording does not parse"},
        {"an answered game longer than the link", Resealed(overLong),
         "damaged: the recording holds an answered game longer than the link"},
        {"a daily game that answers another",
         forged(daily, [&](GameRecord& g) { g.mode.answered = Daily(40).Encode(); }),
         "damaged: a daily game that answers another"},
        {"a challenge of day 40 with day 41's seed",
         forged(Answer(daily),
                [](GameRecord& g) {
                    g.mode.rowSeed = DailySeed(41);
                    g.spawnerAtStart = GameRecord::RowsStart(g.mode.rowSeed);
                }),
         "damaged: a challenge of a daily game with another seed than that day's"},
        {"an answer to another day's game",
         forged(Answer(daily), [](GameRecord& g) { g.mode.answered = Daily(41).Encode(); }),
         "damaged: the answered game was not played from this game's seed"},
        {"an answer to an ordinary game",
         forged(Answer(daily), [](GameRecord& g) { g.mode.answered = Fixture().Encode(); }),
         "damaged: the answered game was not played from this game's seed"},
        {"an answer two levels deep",
         forged(Answer(daily), [&](GameRecord& g) { g.mode.answered = Answer(Answer(daily)).Encode(); }),
         "damaged: the answered game answers another (one level only)"},
        {"an answered game that is damaged",
         forged(Answer(daily), [](GameRecord& g) { g.mode.answered.back() ^= 1; }),
         "damaged: the answered game: damaged: the recording's checksum does not match"},
        {"an answered game with its own rows forged",
         forged(Answer(daily),
                [&](GameRecord& g) {
                    GameRecord inner = daily;
                    inner.spawnerAtStart = {3, 5};
                    g.mode.answered = inner.Encode();
                }),
         "damaged: the answered game: damaged: the game's rows do not come from its seed"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(Decodes(c.bytes, why)) << c.what;
        EXPECT_EQ(why.rfind(c.reason, 0), 0u) << c.what << ": " << why;
    }
}

} // namespace
} // namespace tp::test
