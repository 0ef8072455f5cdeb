// The painters behind Art::Sprites(), one group per file, and what they share. Internal to game/assets.
#pragma once
#include "engine/render/Font.hpp"
#include "engine/render/Pixmap.hpp"
#include "engine/render/Raster.hpp"

#include <cstdint>
#include <numbers>
#include <string_view>
#include <vector>

namespace tp {

struct ArtSprite;

namespace painters {

inline constexpr float kPi = std::numbers::pi_v<float>;

/// A raster whose design space of dw x dh units is fitted (aspect kept) and centred in the image.
Raster Design(Pixmap& img, float dw, float dh);

/// Text centred on cx with a rim: its coverage is drawn once, then stamped `rims` times on a circle of
/// radius `rim` (design units, shifted down by `drop`) in `rimColor`, and once more in `fill` on top.
void RimmedText(Raster& r, const Font& f, std::string_view text, float size, float cx, float baseline,
                const Paint& fill, Rgba rimColor, float rim, int rims, float drop = 0);

/// Small deterministic generator for scattered detail (the same picture on every platform).
class Scatter {
  public:
    explicit Scatter(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    /// Uniform in [lo, hi).
    float Range(float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
    }

  private:
    uint32_t state;
};

void AddBubbles(std::vector<ArtSprite>& out);
void AddBall(std::vector<ArtSprite>& out);
void AddPickups(std::vector<ArtSprite>& out);
void AddField(std::vector<ArtSprite>& out);
void AddBackgrounds(std::vector<ArtSprite>& out);
void AddInterface(std::vector<ArtSprite>& out);
void AddIcons(std::vector<ArtSprite>& out);
void AddRewards(std::vector<ArtSprite>& out);
void AddEffects(std::vector<ArtSprite>& out);

} // namespace painters

} // namespace tp
