#include "engine/render/Svg.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>
#include <string>

namespace tp {

Pixmap Svg::Rasterise(std::string_view svg, int w, int h) {
    // SDL_image 2.6 leaks nanosvg's image when a parse yields no drawing (text without an <svg> element):
    // refuse such text before it gets there.
    if (w <= 0 || h <= 0 || svg.find("<svg") == std::string_view::npos) return {};
    // nanosvg parses in place and wants a terminated string; the loader copies the stream itself, but a
    // copy here keeps the caller's text untouched either way.
    std::string text(svg);
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!rw) return {};
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!raw) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) return {};
    Pixmap out(w, h, Pixmap::Alpha::Straight);
    SDL_LockSurface(rgba);
    const int cw = std::min(w, rgba->w), ch = std::min(h, rgba->h);
    for (int y = 0; y < ch; ++y)
        std::memcpy(out.At(0, y),
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(cw) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    out.ToPremultiplied();
    return out;
}

} // namespace tp
