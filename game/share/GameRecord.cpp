#include "game/share/GameRecord.hpp"

#include "game/share/StateHash.hpp"

#include <cmath>
#include <cstring>
#include <string_view>

namespace tp {
namespace {

constexpr std::size_t kChecksumBytes = 8;

// Below 2^24 eighths every count of them is a float exactly.
constexpr std::int64_t kEighthsLimit = std::int64_t(1) << 24;

std::uint64_t Zigzag(std::int64_t v) {
    return (std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63);
}
std::int64_t Unzigzag(std::uint64_t z) {
    return std::int64_t(z >> 1) ^ -std::int64_t(z & 1);
}
std::uint32_t BitsOf(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
float FloatOf(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
// A whole number of eighths, bit for bit (not -0), within kEighthsLimit of them: `n`.
bool Eighths(float f, std::int64_t& n) {
    double scaled = double(f) * 8;
    if (!(std::fabs(scaled) < double(kEighthsLimit)) || scaled != std::trunc(scaled)) return false;
    n = std::int64_t(scaled);
    return BitsOf(float(double(n) / 8)) == BitsOf(f);
}

// A drag's next move is guessed to take the same step as the one before it, so a steady drag costs a byte
// or so a coordinate: each position is written as its difference from the guess (the same sums on both
// sides, so every float comes back exactly). Anything but a move is guessed to stay where the last was.
struct Glide {
    float x = 0, y = 0, dx = 0, dy = 0;
    int finger = -1;
    Vec2 Guess(const GameRecord::Event& e) const {
        bool moving = e.kind == GameRecord::Event::Kind::Move && e.finger == finger;
        return moving ? Vec2{x + dx, y + dy} : Vec2{x, y};
    }
    void Saw(const GameRecord::Event& e) {
        bool moving = e.kind == GameRecord::Event::Kind::Move && e.finger == finger;
        dx = moving ? e.x - x : 0, dy = moving ? e.y - y : 0;
        x = e.x, y = e.y, finger = e.finger;
    }
};

class Writer {
  public:
    std::vector<std::uint8_t> out;
    void Byte(std::uint8_t b) { out.push_back(b); }
    void Varint(std::uint64_t v) {
        while (v >= 0x80) {
            out.push_back(std::uint8_t(v | 0x80));
            v >>= 7;
        }
        out.push_back(std::uint8_t(v));
    }
    void Signed(std::int64_t v) { Varint(Zigzag(v)); }
    void Fixed64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
    }
    // A float goes as the step from the one before it on the same axis: whole eighths (every pixel of a
    // mouse) as a count of eighths, any other float as the step between the two floats' bits. A drag
    // takes a byte or two a coordinate, and every float comes back exactly.
    void Float(float f, float before = 0) {
        std::int64_t n = 0, m = 0;
        if (Eighths(f, n) && Eighths(before, m)) {
            Varint(Zigzag(n - m) << 1);
            return;
        }
        Varint(Zigzag(std::int64_t(std::int32_t(BitsOf(f) - BitsOf(before)))) << 1 | 1);
    }
    void State(const Random::State& s) {
        Fixed64(s.increment);
        Fixed64(s.state);
    }
    void ScreenOf(const GameRecord::Screen& s) {
        Varint(std::uint64_t(s.width));
        Varint(std::uint64_t(s.height));
        for (float f : {s.left, s.top, s.right, s.bottom, s.bannerStrip}) Float(f);
    }
};

class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
    bool ok = true;
    bool AtEnd() const { return p_ == end_; }
    std::uint8_t Byte() {
        if (p_ == end_) return Fail();
        return *p_++;
    }
    std::uint64_t Varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (p_ == end_) return Fail();
            std::uint8_t b = *p_++;
            v |= std::uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        return Fail();
    }
    std::int64_t Signed() { return Unzigzag(Varint()); }
    std::uint64_t Fixed64() {
        if (end_ - p_ < 8) return Fail();
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= std::uint64_t(*p_++) << (8 * i);
        return v;
    }
    float Float(float before = 0) {
        std::uint64_t code = Varint();
        if (!ok) return 0;
        std::int64_t step = Unzigzag(code >> 1);
        if (!(code & 1)) {
            std::int64_t m = 0;
            if (!Eighths(before, m) || std::llabs(m + step) >= kEighthsLimit) return float(Fail());
            return float(double(m + step) / 8);
        }
        if (step < INT32_MIN || step > INT32_MAX) return float(Fail());
        float f = FloatOf(BitsOf(before) + std::uint32_t(std::int32_t(step)));
        Check(std::isfinite(f), "a number that is not finite");
        return f;
    }
    std::int32_t Int32() {
        std::int64_t v = Signed();
        Check(v >= INT32_MIN && v <= INT32_MAX);
        return std::int32_t(v);
    }
    Random::State State() {
        Random::State s;
        s.increment = Fixed64();
        s.state = Fixed64();
        return s;
    }
    GameRecord::Screen ScreenOf() {
        GameRecord::Screen s;
        std::uint64_t w = Varint(), h = Varint();
        constexpr std::uint64_t most = GameRecord::kMaxScreenSide;
        Check(w >= 16 && w <= most && h >= 16 && h <= most &&
                  std::int64_t(w * h) <= GameRecord::kMaxScreenPixels,
              "a screen no display has");
        s.width = int(w), s.height = int(h);
        for (float* f : {&s.left, &s.top, &s.right, &s.bottom, &s.bannerStrip}) *f = Float();
        // The safe area lies inside the screen.
        Check(s.left >= 0 && s.right >= 0 && s.top >= 0 && s.bottom >= 0 && s.left + s.right <= float(w) &&
                  s.top + s.bottom <= float(h),
              "a safe area outside the screen");
        Check(s.bannerStrip >= 0 && s.bannerStrip <= GameRecord::kMaxBannerStrip,
              "a banner strip no screen has");
        return s;
    }
    // A touch on the screen, or dragged a screen's width off it (a captured mouse).
    float Position(float before) {
        float f = Float(before);
        constexpr float most = GameRecord::kMaxScreenSide;
        Check(f >= -most && f <= 2 * most, "a touch far off the screen");
        return f;
    }
    void Check(bool condition, const char* what = nullptr) {
        if (condition) return;
        if (ok && what) bad = what;
        Fail();
    }
    std::size_t Left() const { return std::size_t(end_ - p_); }
    std::vector<std::uint8_t> Bytes(std::size_t n) {
        if (Left() < n) return Fail(), std::vector<std::uint8_t>{};
        std::vector<std::uint8_t> v(p_, p_ + n);
        p_ += n;
        return v;
    }
    const char* bad = nullptr; ///< the first value no game has, when that is why it failed

  private:
    std::uint8_t Fail() {
        ok = false;
        p_ = end_;
        return 0;
    }
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

constexpr int kFingerLimit = 32; // five bits beside the kind

} // namespace

Random::State GameRecord::RowsStart(std::uint64_t rowSeed) {
    Random r(rowSeed);
    return r.Save();
}

bool GameRecord::StandardStock(const Values& v) {
    return v.fireBallLvl == 1 && v.fireBallStar == 0 && v.fireBallAmount == 0 && v.anchorAmount == 0 &&
           !v.x2Score;
}

// A daily or challenge game must be one: rows from its seed alone, the standard stock, the daily game's
// own seed, and an answered game of the same rows that answers nothing itself.
bool GameRecord::CheckMode(const GameRecord& g, std::uint32_t rules, std::string& why) {
    const GameMode& m = g.mode;
    if (g.spawnerAtStart != RowsStart(m.rowSeed)) {
        why = "damaged: the game's rows do not come from its seed";
        return false;
    }
    if (!StandardStock(g.values)) {
        why = "damaged: a daily or challenge game that did not start from the standard stock (" +
              g.values.Stock() + ")";
        return false;
    }
    if (m.kind == GameMode::Kind::Daily) {
        if (m.day == 0 || m.rowSeed != DailySeed(m.day)) {
            why = "damaged: a daily game whose seed is not its day's";
            return false;
        }
        if (!m.answered.empty()) {
            why = "damaged: a daily game that answers another";
            return false;
        }
    } else if (m.day != 0 && m.rowSeed != DailySeed(m.day)) {
        why = "damaged: a challenge of a daily game with another seed than that day's";
        return false;
    }
    if (m.answered.empty()) return true;
    GameRecord answered;
    std::string inner;
    if (!answered.Decode(m.answered, rules, inner)) {
        why = "damaged: the answered game: " + inner;
        return false;
    }
    if (!answered.mode.answered.empty()) {
        why = "damaged: the answered game answers another (one level only)";
        return false;
    }
    if (answered.mode.kind == GameMode::Kind::Ordinary || answered.mode.rowSeed != m.rowSeed ||
        answered.mode.day != m.day) {
        why = "damaged: the answered game was not played from this game's seed";
        return false;
    }
    return true;
}

std::string GameRecord::Values::Stock() const {
    auto count = [](std::int32_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return "fireball level " + std::to_string(fireBallLvl) + ", " +
           count(fireBallAmount, "fireball", "fireballs") + ", " + count(anchorAmount, "anchor", "anchors") +
           ", double score " + (x2Score ? "on" : "off");
}

std::uint64_t GameRecord::Checksum(const std::uint8_t* data, std::size_t size) {
    StateHash h; // FNV-1a, the same on every target
    h.Add(std::string_view(reinterpret_cast<const char*>(data), size));
    return h.value();
}

std::vector<std::uint8_t> GameRecord::Encode() const {
    Writer w;
    for (std::uint8_t b : kMagic) w.Byte(b);
    w.Varint(rulesVersion);
    w.State(engineAtBuild);
    w.State(spawnerAtBuild);
    w.State(engineAtStart);
    w.State(spawnerAtStart);
    w.Signed(clockNow);
    w.Signed(clockDelta);
    w.Varint(clockFrame);
    w.ScreenOf(screen);
    w.Float(bannerHeight);
    const Values& v = values;
    for (std::int32_t n : {v.fireBallLvl, v.fireBallStar, v.fireBallAmount, v.anchorAmount, v.shellAmount,
                           v.pearlAmount, v.lastScore, v.highScore, v.playedCounter, v.selectedBackground})
        w.Signed(n);
    w.Varint(v.backgroundUnlocked.size());
    for (std::int32_t n : v.backgroundUnlocked) w.Signed(n);
    w.Byte(std::uint8_t(v.music | v.sound << 1 | v.vibration << 2 | v.showAds << 3 | v.x2Score << 4));
    w.Varint(held.size());
    for (const HeldTouch& t : held) {
        w.Byte(std::uint8_t(int(t.phase) | t.finger << 3));
        w.Float(t.x);
        w.Float(t.y);
    }
    w.Varint(events.size());
    std::uint32_t tick = 0;
    Glide glide; // the last position written, and where a drag goes next
    for (const Event& e : events) {
        w.Varint(e.tick - tick);
        tick = e.tick;
        w.Byte(std::uint8_t(int(e.kind) | e.finger << 3));
        if (e.kind == Event::Kind::Screen) {
            w.ScreenOf(e.screen);
        } else if (e.kind != Event::Kind::Back && e.kind != Event::Kind::Hidden) {
            Vec2 guess = glide.Guess(e);
            w.Float(e.x, guess.x);
            w.Float(e.y, guess.y);
            glide.Saw(e);
        }
    }
    w.Varint(length);
    w.Signed(score);
    w.Fixed64(hash);
    if (mode.kind != GameMode::Kind::Ordinary) {
        w.Byte(std::uint8_t(mode.kind));
        w.Varint(mode.day);
        w.Fixed64(mode.rowSeed);
        w.Varint(mode.answered.size());
        for (std::uint8_t b : mode.answered) w.Byte(b);
    }
    w.Fixed64(Checksum(w.out.data(), w.out.size()));
    return std::move(w.out);
}

bool GameRecord::Decode(const std::vector<std::uint8_t>& bytes, std::uint32_t rules, std::string& why) {
    *this = GameRecord{};
    if (bytes.size() > kMaxPayloadBytes) {
        why = "too long: the game's recording is over " + std::to_string(kMaxPayloadBytes) + " bytes";
        return false;
    }
    if (bytes.size() < sizeof kMagic + kChecksumBytes + 1 ||
        std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        why = bytes.size() < sizeof kMagic + kChecksumBytes + 1 ? "damaged: the recording is cut short"
                                                                : "damaged: not a Tidepop game's recording";
        return false;
    }
    const std::size_t body = bytes.size() - kChecksumBytes;
    Reader sum(bytes.data() + body, kChecksumBytes);
    if (sum.Fixed64() != Checksum(bytes.data(), body)) {
        why = "damaged: the recording's checksum does not match (an edited or cut-short link)";
        return false;
    }
    Reader r(bytes.data() + sizeof kMagic, body - sizeof kMagic);
    GameRecord g;
    g.rulesVersion = std::uint32_t(r.Varint());
    if (r.ok && g.rulesVersion != rules) {
        why = "recorded under rules version " + std::to_string(g.rulesVersion) +
              "; this game plays version " + std::to_string(rules);
        return false;
    }
    g.engineAtBuild = r.State();
    g.spawnerAtBuild = r.State();
    g.engineAtStart = r.State();
    g.spawnerAtStart = r.State();
    g.clockNow = r.Signed();
    g.clockDelta = r.Signed();
    g.clockFrame = r.Varint();
    // A frame is the fixed step or, paused, nothing.
    r.Check(g.clockNow >= 0 && g.clockNow <= kMaxClockTicks && g.clockDelta >= 0 &&
                g.clockDelta <= kTicksPerSecond && g.clockFrame <= kMaxClockFrames,
            "a clock no running game has");
    g.screen = r.ScreenOf();
    g.bannerHeight = r.Float();
    r.Check(g.bannerHeight >= 0 && g.bannerHeight <= float(kMaxScreenSide), "a banner no screen has");
    Values& v = g.values;
    for (std::int32_t* n :
         {&v.fireBallLvl, &v.fireBallStar, &v.fireBallAmount, &v.anchorAmount, &v.shellAmount, &v.pearlAmount,
          &v.lastScore, &v.highScore, &v.playedCounter, &v.selectedBackground})
        *n = r.Int32();
    // What the player data can hold: counts are never negative, levels, stars and backgrounds are
    // within their own.
    r.Check(v.fireBallLvl >= 1 && v.fireBallLvl <= kFireBallLevels && v.fireBallStar >= 0 &&
                v.fireBallStar <= kFireBallStars && v.fireBallAmount >= 0 && v.anchorAmount >= 0 &&
                v.shellAmount >= 0 && v.pearlAmount >= 0 && v.lastScore >= 0 && v.highScore >= 0 &&
                v.playedCounter >= 0 && v.selectedBackground >= 1 && v.selectedBackground <= kBackgrounds,
            "starting values no player has");
    std::uint64_t unlocked = r.Varint();
    r.Check(unlocked <= kMaxUnlockedListed && unlocked <= r.Left(),
            "an endless list of unlocked backgrounds");
    for (std::uint64_t i = 0; r.ok && i < unlocked; ++i) {
        v.backgroundUnlocked.push_back(r.Int32());
        r.Check(v.backgroundUnlocked.back() >= 1 && v.backgroundUnlocked.back() <= kBackgrounds,
                "an unlocked background the game does not have");
    }
    std::uint8_t flags = r.Byte();
    r.Check(flags < 32);
    v.music = flags & 1, v.sound = flags & 2, v.vibration = flags & 4, v.showAds = flags & 8,
    v.x2Score = flags & 16;
    std::uint64_t held = r.Varint();
    r.Check(held <= std::uint64_t(kFingerLimit));
    for (std::uint64_t i = 0; r.ok && i < held; ++i) {
        std::uint8_t b = r.Byte();
        r.Check((b & 7) <= int(TouchPhase::Canceled));
        HeldTouch t{b >> 3, TouchPhase(b & 7), 0, 0};
        t.x = r.Position(0);
        t.y = r.Position(0);
        g.held.push_back(t);
    }
    std::uint64_t count = r.Varint();
    r.Check(count <= r.Left()); // every event takes two bytes at least
    std::uint64_t tick = 0;
    Glide glide; // the last position read, and where a drag goes next
    for (std::uint64_t i = 0; r.ok && i < count; ++i) {
        Event e;
        std::uint64_t step = r.Varint();
        r.Check(step <= kMaxTicks); // a step past 2^64 would wrap to an earlier tick
        tick += step;
        r.Check(tick <= kMaxTicks);
        e.tick = std::uint32_t(tick);
        std::uint8_t b = r.Byte();
        r.Check((b & 7) <= int(Event::Kind::Screen));
        e.kind = Event::Kind(b & 7);
        e.finger = b >> 3;
        if (e.kind == Event::Kind::Screen) {
            r.Check(e.finger == 0);
            e.screen = r.ScreenOf();
        } else if (e.kind == Event::Kind::Back || e.kind == Event::Kind::Hidden) {
            r.Check(e.finger == 0);
        } else {
            Vec2 guess = glide.Guess(e);
            e.x = r.Position(guess.x);
            e.y = r.Position(guess.y);
            glide.Saw(e);
        }
        g.events.push_back(e);
    }
    std::uint64_t length = r.Varint();
    g.score = r.Int32();
    r.Check(g.score >= 0, "a score no game has");
    g.hash = r.Fixed64();
    if (r.ok && !r.AtEnd()) {
        std::uint8_t kind = r.Byte();
        r.Check(kind != 0); // an ordinary game ends at its hash: a byte more is damage, not a kind
        r.Check(kind == std::uint8_t(GameMode::Kind::Daily) ||
                    kind == std::uint8_t(GameMode::Kind::Challenge),
                "a kind of game there is not");
        g.mode.kind = GameMode::Kind(kind);
        std::uint64_t day = r.Varint();
        r.Check(day <= kMaxDailyNumber, "a day number past the last daily game");
        g.mode.day = std::uint32_t(day);
        g.mode.rowSeed = r.Fixed64();
        std::uint64_t answered = r.Varint();
        r.Check(answered <= r.Left(), "an answered game longer than the link");
        if (r.ok) g.mode.answered = r.Bytes(std::size_t(answered));
    }
    if (!r.ok || !r.AtEnd()) {
        why = r.bad ? std::string("damaged: the recording holds ") + r.bad
                    : "damaged: the recording does not parse";
        return false;
    }
    if (length > kMaxTicks) {
        why = "too long: the game lasts over " + std::to_string(kMaxTicks / 3600 / 60) + " hours";
        return false;
    }
    g.length = std::uint32_t(length);
    if (!g.events.empty() && g.events.back().tick > g.length) {
        why = "damaged: an event comes after the game's end";
        return false;
    }
    if (g.mode.kind != GameMode::Kind::Ordinary && !CheckMode(g, rules, why)) return false;
    *this = std::move(g);
    return true;
}

} // namespace tp
