// Assert: invariants checked in debug, sanitizer and test builds.
//
//     TP_ASSERT(count > 0, "a row has at least one bubble");
//
// On failure it prints "file:line: assertion failed: cond: message" to stderr and aborts.
// The build switches it with TIDEPOP_ASSERTS (the release, debug, asan and fuzz presets turn it
// on; the web and clang builds, which a player runs or which must match the shipped hashes, leave
// it off): off, the condition is not evaluated, so it must have no effect the game relies on.
#pragma once

#include <cstdio>
#include <cstdlib>

#ifndef TIDEPOP_ASSERTS
#define TIDEPOP_ASSERTS 0
#endif

namespace tp {

[[noreturn]] inline void AssertFailed(const char* file, int line, const char* cond, const char* message) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s: %s\n", file, line, cond, message);
    std::fflush(stderr);
    std::abort();
}

} // namespace tp

#if TIDEPOP_ASSERTS
#define TP_ASSERT(cond, message) ((cond) ? void(0) : ::tp::AssertFailed(__FILE__, __LINE__, #cond, message))
#else
#define TP_ASSERT(cond, message) void(sizeof(!(cond)))
#endif
