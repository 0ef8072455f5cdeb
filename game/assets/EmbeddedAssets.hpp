// Embedded assets: the files of game/assets/fonts/*.ttf and game/assets/svg/*.svg, compiled into the
// game by cmake/EmbedFiles.cmake so that no target has to find them on disk at run time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tp {

struct EmbeddedFile {
    const char* path;          ///< relative to game/assets, e.g. "fonts/Comfortaa-Bold.ttf"
    const unsigned char* data; ///< the bytes, followed by one 0 byte (so SVG text is terminated)
    size_t size;               ///< bytes, not counting the trailing 0
};

/// Every embedded file, ended by an entry whose path is null (defined in the generated source).
extern const EmbeddedFile kEmbeddedFiles[];

/// The bytes of an embedded file by its path under game/assets; empty if there is none.
std::span<const uint8_t> EmbeddedAsset(std::string_view path);

} // namespace tp
