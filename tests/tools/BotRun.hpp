// The autoplayer's quiet run of `games` games from `seed`, as `tidepop --bot --games N --seed S` plays it.
#pragma once

#include "tools/Session.hpp"

#include <cstdint>

namespace tp::test {

inline SessionOptions Bot(std::uint64_t seed, int games) {
    SessionOptions o;
    o.bot = true, o.games = games, o.seed = seed, o.quiet = true;
    return o;
}

} // namespace tp::test
