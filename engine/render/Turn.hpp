// Turn: one picture turned about its centre onto another, bilinear, on the CPU.
//
// The software renderer draws a tilted frame (a shake) untilted and turns it once with this: SDL's
// own turn makes a turned copy and blends it, several times slower for a whole screen. Every channel
// of a sample is mixed horizontally first, then vertically, each step floor((a * (256 - t) + b * t) /
// 256) with t the 8-bit fraction of the source point (16.16 fixed point); a run of pixels that reads
// neighbouring source pixels of one row pair is mixed four at a time, with the same result.
//
//     TurnOnto(world.data(), ww, wh, frame.pixels, fw, fh, fw * 4, 2.0f);
#pragma once

#include <cstdint>

namespace tp {

/// Turns the RGBA8 image `from` (w x h, rows packed) `degrees` clockwise about its centre onto the
/// centre of `to` (tw x th, `pitch` bytes a row). Points outside `from` take its nearest edge.
void TurnOnto(const std::uint8_t* from, int w, int h, std::uint8_t* to, int tw, int th, int pitch,
              float degrees);

} // namespace tp
