// Screenshot: a drawn frame read back from the renderer, and PNG files written whole.
//
// PNGs are encoded in memory and written by FileOps, so a file that could not be
// written in full (a full disk) is reported, never left looking like a picture.
//
//     Bitmap frame = Screenshot::Read(renderer);
//     if (!Screenshot::Save(renderer, "frame.png", error)) ...
#pragma once

#include "engine/render/Sprite.hpp"

#include <string>

struct SDL_Renderer;

namespace tp {

class Screenshot {
  public:
    /// The renderer's last drawn frame as RGBA8, rows top to bottom (alpha forced opaque); empty if none.
    static Bitmap Read(SDL_Renderer* renderer);
    /// Writes the renderer's last drawn frame as PNG; false, with the reason, when there is none or the
    /// file is not whole.
    static bool Save(SDL_Renderer* renderer, const std::string& path, std::string& error);
    /// Writes RGBA pixels as a PNG file; false, with the reason, when the file is not whole (a full disk).
    static bool WritePng(const std::string& path, int width, int height, const void* rgba, int stride,
                         std::string& error);
};

} // namespace tp
