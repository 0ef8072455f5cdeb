/*
 * Looks up compiled-in files by a linear scan that ends at the null path.
 */
#include "game/assets/EmbeddedAssets.hpp"

namespace tp {

std::span<const uint8_t> EmbeddedAsset(std::string_view path) {
    for (const EmbeddedFile* f = kEmbeddedFiles; f->path; ++f)
        if (path == f->path) return {f->data, f->size};
    return {};
}

} // namespace tp
