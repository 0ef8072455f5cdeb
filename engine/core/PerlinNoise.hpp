// PerlinNoise: smooth 2D noise for shakes and wobbles.
//
//     float n = PerlinNoise::Sample(3, 25 * t);   // about 0..1, 0.5 on average
//
// Ken Perlin's improved noise (stb_perlin) on a slice of 3D noise that does
// not cross the lattice, so whole-number inputs do not all give 0.5. The
// same inputs give the same value on every target.
#pragma once

namespace tp {

struct PerlinNoise {
    /// Smooth noise of (x, y), in about [0, 1].
    static float Sample(float x, float y);
};

} // namespace tp
