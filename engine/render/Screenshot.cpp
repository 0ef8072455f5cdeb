#include "engine/render/Screenshot.hpp"

#include "engine/platform/Log.hpp"

#include <SDL.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>

#include "engine/platform/FileOps.hpp"
#pragma GCC diagnostic pop

namespace tp {

Bitmap Screenshot::Read(SDL_Renderer* renderer) {
    Bitmap out;
    if (!renderer) return out;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return out;
    out = Bitmap(w, h);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), w * 4) != 0) {
        Log::Error(std::string("render: cannot read the frame: ") + SDL_GetError());
        return Bitmap{};
    }
    for (std::size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    return out;
}

bool Screenshot::Save(SDL_Renderer* renderer, const std::string& path, std::string& error) {
    Bitmap b = Read(renderer);
    if (b.width == 0) {
        error = "no frame to write";
        return false;
    }
    return WritePng(path, b.width, b.height, b.pixels.data(), b.width * 4, error);
}

bool Screenshot::WritePng(const std::string& path, int width, int height, const void* rgba, int stride,
                          std::string& error) {
    // Encoded in memory and written by us: stb's own file writer does not report a full disk.
    std::string png;
    auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), std::size_t(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba, stride)) {
        error = "cannot encode " + path;
        return false;
    }
    if (!FileOps::WriteWhole(path, png, error)) {
        Log::Error("render: " + error);
        return false;
    }
    return true;
}

} // namespace tp
