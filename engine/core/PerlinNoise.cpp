#include "engine/core/PerlinNoise.hpp"

#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>

namespace tp {

float PerlinNoise::Sample(float x, float y) {
    // stb_perlin gives about [-0.8, 0.7]; z = 0.5 keeps off the lattice, where it is 0.
    return (stb_perlin_noise3(x, y, 0.5f, 0, 0, 0) + 1.0f) * 0.5f;
}

} // namespace tp
