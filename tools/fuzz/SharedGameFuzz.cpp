// libFuzzer entry for shared games (tidepop --replay-link, --replay-payload). The input is either
//  - a link's text, read as one and as a payload body sealed with its checksum, so the parser behind the
//    checksum is reached too; or
//  - after a first byte FF (which no link or payload starts with), edits the fields of a well-formed game
//  (numbers at and around every limit, screens,
//    clocks, touches and events of any value), which is then encoded with a valid checksum, as a forger
//    would; a daily or challenge game's kind, day, seed and answered game (itself edited) too. What
//    decodes holds only what a game can have, encodes to the same game, and plays its first ticks in a
//    fresh engine without a fault.
#include "engine/object/Engine.hpp"
#include "engine/save/SaveFileStore.hpp"
#include "game/replay/GameReplay.hpp"
#include "game/share/GameRecord.hpp"
#include "game/share/ShareLink.hpp"
#include "game/share/ShareTuning.hpp"
#include "tools/ScratchSaves.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

using tp::GameRecord;
using Kind = GameRecord::Event::Kind;

// Ticks of a decoded game played in the engine: enough for the scene to wake, lay out the screen, take
// the held touches and the first events.
constexpr std::uint32_t kTicksPlayed = 90;
constexpr std::uint8_t kEdits = 0xff;

class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
    bool More() const { return p_ != end_; }
    std::uint8_t Byte() { return p_ == end_ ? 0 : *p_++; }
    std::uint64_t U64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= std::uint64_t(Byte()) << (8 * i);
        return v;
    }
    // A number near one of the limits it is checked against, or anything.
    std::int64_t Near(std::initializer_list<std::int64_t> limits) {
        std::uint8_t how = Byte();
        if (how % 4 == 3) return std::int64_t(U64());
        std::int64_t base = *(limits.begin() + (how / 4) % limits.size());
        return base + std::int64_t(std::int8_t(Byte())) % 3;
    }
    float Float(std::initializer_list<std::int64_t> limits) {
        std::uint8_t how = Byte();
        if (how % 3 == 0) {
            std::uint32_t bits = std::uint32_t(U64());
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return f;
        }
        return float(Near(limits)) + float(Byte()) / 256.0f;
    }

  private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

GameRecord::Screen ScreenFrom(Bytes& in) {
    const std::int64_t side = GameRecord::kMaxScreenSide;
    GameRecord::Screen s;
    s.width = int(in.Near({16, 1080, 4320, side}));
    s.height = int(in.Near({16, 1920, 4320, side}));
    s.left = in.Float({0, 132, side / 2});
    s.top = in.Float({0, 141, side});
    s.right = in.Float({0, 132, side / 2});
    s.bottom = in.Float({0, 63, side});
    s.bannerStrip = in.Float({0, 160, 1920});
    return s;
}

GameRecord Edited(Bytes& in, int depth = 0);

// A daily or challenge game's fields, mostly consistent (rows from the seed, the standard stock, the day's
// seed, an answered game of the same rows), each of which the input may break.
void EditMode(Bytes& in, GameRecord& g, int depth) {
    const std::uint8_t how = in.Byte();
    if (how % 4 == 0) return; // an ordinary game
    tp::GameMode& m = g.mode;
    m.kind = how % 16 == 15 ? tp::GameMode::Kind(in.Byte()) : tp::GameMode::Kind(1 + how % 2);
    m.day = std::uint32_t(in.Near({0, 1, tp::kMaxDailyNumber, tp::kMaxDailyNumber + 1}));
    m.rowSeed = how & 16 ? in.U64() : tp::DailySeed(m.day);
    if (!(how & 32)) g.spawnerAtStart = GameRecord::RowsStart(m.rowSeed);
    if (!(how & 64)) {
        GameRecord::Values& v = g.values;
        v.fireBallLvl = 1, v.fireBallStar = 0, v.fireBallAmount = 0, v.anchorAmount = 0, v.x2Score = false;
    }
    if (how & 128 && depth < 2) {
        GameRecord answered = Edited(in, depth + 1);
        if (in.Byte() % 2) answered.mode.rowSeed = m.rowSeed, answered.mode.day = m.day;
        if (in.Byte() % 2) answered.spawnerAtStart = GameRecord::RowsStart(answered.mode.rowSeed);
        m.answered = answered.Encode();
    }
}

// A game that decodes, every field of which the input may replace.
GameRecord Edited(Bytes& in, int depth) {
    GameRecord g;
    g.rulesVersion = tp::share::kRulesVersion;
    g.engineAtBuild = {in.U64() | 1, in.U64()};
    g.spawnerAtBuild = {in.U64() | 1, in.U64()};
    g.engineAtStart = {in.U64() | 1, in.U64()};
    g.spawnerAtStart = {in.U64() | 1, in.U64()};
    g.clockNow = in.Near({0, 15159144000, GameRecord::kMaxClockTicks, std::int64_t(1) << 56});
    g.clockDelta = in.Near({0, 12012000, tp::kTicksPerSecond});
    g.clockFrame = std::uint64_t(in.Near({0, 1262, std::int64_t(GameRecord::kMaxClockFrames)}));
    g.screen = ScreenFrom(in);
    g.bannerHeight = in.Float({0, 160, GameRecord::kMaxScreenSide});
    GameRecord::Values& v = g.values;
    const std::int64_t most = std::numeric_limits<std::int32_t>::max();
    v.fireBallLvl = std::int32_t(in.Near({1, 3}));
    v.fireBallStar = std::int32_t(in.Near({0, 4}));
    for (std::int32_t* n : {&v.fireBallAmount, &v.anchorAmount, &v.shellAmount, &v.pearlAmount, &v.lastScore,
                            &v.highScore, &v.playedCounter})
        *n = std::int32_t(in.Near({0, 1, most}));
    v.selectedBackground = std::int32_t(in.Near({1, 12}));
    for (std::uint8_t n = in.Byte() % 16; n > 0; --n)
        v.backgroundUnlocked.push_back(std::int32_t(in.Near({1, 12})));
    std::uint8_t flags = in.Byte();
    v.music = flags & 1, v.sound = flags & 2, v.vibration = flags & 4, v.showAds = flags & 8,
    v.x2Score = flags & 16;
    const std::int64_t side = GameRecord::kMaxScreenSide;
    for (std::uint8_t n = in.Byte() % 4; n > 0; --n)
        g.held.push_back({in.Byte() % 32, tp::TouchPhase(in.Byte() % 5), in.Float({0, 540, -side, 2 * side}),
                          in.Float({0, 1608, -side, 2 * side})});
    std::uint32_t tick = 0;
    while (in.More() && g.events.size() < 64) {
        GameRecord::Event e;
        tick += in.Byte() % 8 == 0 ? std::uint32_t(in.Near({0, 600, GameRecord::kMaxTicks})) : in.Byte() % 4;
        e.tick = tick;
        std::uint8_t b = in.Byte();
        e.kind = Kind(b % 7);
        if (e.kind == Kind::Screen) {
            e.screen = ScreenFrom(in);
        } else if (e.kind != Kind::Back && e.kind != Kind::Hidden) {
            e.finger = (b >> 3) % 32;
            e.x = in.Float({0, 540, -side, 2 * side});
            e.y = in.Float({0, 1500, -side, 2 * side});
        }
        g.events.push_back(e);
    }
    g.length = std::uint32_t(std::max<std::int64_t>(tick, in.Near({tick, GameRecord::kMaxTicks})));
    g.score = std::int32_t(in.Near({0, 245, -1}));
    g.hash = in.U64();
    EditMode(in, g, depth);
    return g;
}

bool ScreenOk(const GameRecord::Screen& s) {
    return s.width >= 16 && s.height >= 16 && s.width <= GameRecord::kMaxScreenSide &&
           s.height <= GameRecord::kMaxScreenSide &&
           std::int64_t(s.width) * s.height <= GameRecord::kMaxScreenPixels &&
           s.left + s.right <= float(s.width) && s.top + s.bottom <= float(s.height) &&
           s.bannerStrip <= GameRecord::kMaxBannerStrip;
}

bool OnScreen(float f) {
    return std::isfinite(f) && std::fabs(f) <= 2.0f * float(GameRecord::kMaxScreenSide);
}

// Only what a running game can have passes the decoder.
void CheckBounds(const GameRecord& g) {
    if (g.clockNow < 0 || g.clockNow > GameRecord::kMaxClockTicks ||
        g.clockFrame > GameRecord::kMaxClockFrames)
        __builtin_trap();
    if (!ScreenOk(g.screen)) __builtin_trap();
    const GameRecord::Values& v = g.values;
    if (v.fireBallLvl < 1 || v.fireBallLvl > 3 || v.anchorAmount < 0 || v.fireBallAmount < 0)
        __builtin_trap();
    for (const GameRecord::HeldTouch& t : g.held)
        if (!OnScreen(t.x) || !OnScreen(t.y)) __builtin_trap();
    for (const GameRecord::Event& e : g.events) {
        if (e.tick > g.length) __builtin_trap();
        if (e.kind == Kind::Screen && !ScreenOk(e.screen)) __builtin_trap();
        if (!OnScreen(e.x) || !OnScreen(e.y)) __builtin_trap();
    }
    if (g.length > GameRecord::kMaxTicks) __builtin_trap();
    // A daily or challenge game plays its seed's rows from the standard stock; what it answers is one of
    // the same rows that answers nothing.
    const tp::GameMode& m = g.mode;
    if (m.kind == tp::GameMode::Kind::Ordinary) {
        if (m.day != 0 || m.rowSeed != 0 || !m.answered.empty()) __builtin_trap();
        return;
    }
    if (m.kind != tp::GameMode::Kind::Daily && m.kind != tp::GameMode::Kind::Challenge) __builtin_trap();
    if (m.day > tp::kMaxDailyNumber || g.spawnerAtStart != GameRecord::RowsStart(m.rowSeed) ||
        !GameRecord::StandardStock(v))
        __builtin_trap();
    if (m.day != 0 && m.rowSeed != tp::DailySeed(m.day)) __builtin_trap();
    if (m.answered.empty()) return;
    if (m.kind == tp::GameMode::Kind::Daily) __builtin_trap();
    GameRecord answered;
    std::string why;
    if (!answered.Decode(m.answered, tp::share::kRulesVersion, why) || !answered.mode.answered.empty() ||
        answered.mode.rowSeed != m.rowSeed || !answered.mode.Standard())
        __builtin_trap();
}

// The game's first ticks in a fresh engine at its screen, on scratch saves.
void PlayFirstTicks(const GameRecord& g) {
    static tp::ScratchSaves scratch;
    static bool made = [] {
        std::string why;
        return scratch.Make(std::string(), why);
    }();
    if (!made) __builtin_trap();
    tp::SaveFileStore::Shared().SetFolder(scratch.Path());
    tp::EngineConfig config;
    config.screenWidth = g.screen.width, config.screenHeight = g.screen.height;
    tp::Engine engine(config);
    tp::GameReplay replay(engine, g);
    replay.Begin();
    while (!replay.Finished() && replay.Tick() < kTicksPlayed) engine.Step(1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    tp::GameRecord g;
    if (size == 0 || data[0] != kEdits) {
        std::string_view text(reinterpret_cast<const char*>(data), size);
        std::vector<std::uint8_t> payload;
        if (tp::ShareLink::Read(text, payload, why)) {
            if (payload.size() > tp::GameRecord::kMaxPayloadBytes) __builtin_trap();
        } else if (why.empty()) {
            __builtin_trap();
        }
        std::vector<std::uint8_t> sealed(data, data + size);
        const std::uint64_t sum = tp::GameRecord::Checksum(sealed.data(), sealed.size());
        for (int i = 0; i < 8; ++i) sealed.push_back(std::uint8_t(sum >> (8 * i)));
        if (!g.Decode(sealed, tp::share::kRulesVersion, why)) {
            if (why.empty()) __builtin_trap();
            return 0;
        }
    } else {
        Bytes in(data + 1, size - 1);
        const GameRecord edited = Edited(in);
        if (!g.Decode(edited.Encode(), tp::share::kRulesVersion, why)) {
            if (why.empty()) __builtin_trap();
            return 0;
        }
        if (!(g == edited)) __builtin_trap(); // what decodes is what was encoded
        CheckBounds(g);
        PlayFirstTicks(g);
        return 0;
    }
    CheckBounds(g);
    tp::GameRecord again;
    if (!again.Decode(g.Encode(), tp::share::kRulesVersion, why) || !(again == g)) __builtin_trap();
    return 0;
}
