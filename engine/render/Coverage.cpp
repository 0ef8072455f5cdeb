#include "engine/render/Coverage.hpp"

#include <algorithm>

namespace tp {

Coverage Coverage::Of(const std::uint8_t* rgba, int w, int h, int tile) {
    Coverage out;
    if (!rgba || w <= 0 || h <= 0 || tile <= 0) return out;
    enum Kind : std::uint8_t { Empty, Opaque, Blended };
    const int cols = (w + tile - 1) / tile, rows = (h + tile - 1) / tile;
    const std::size_t n = std::size_t(cols);
    std::vector<std::uint8_t> any(n, 0), all(n, 255);
    std::vector<Kind> kinds(std::size_t(cols) * std::size_t(rows));
    for (int ty = 0; ty < rows; ++ty) {
        std::fill(any.begin(), any.end(), std::uint8_t(0));
        std::fill(all.begin(), all.end(), std::uint8_t(255));
        for (int y = ty * tile; y < std::min(h, (ty + 1) * tile); ++y) {
            const std::uint8_t* row = rgba + std::size_t(y) * std::size_t(w) * 4 + 3;
            for (int tx = 0; tx < cols; ++tx) {
                std::uint8_t a = 0, b = 255;
                for (int x = tx * tile; x < std::min(w, (tx + 1) * tile); ++x) {
                    std::uint8_t v = row[std::size_t(x) * 4];
                    a |= v, b &= v;
                }
                any[std::size_t(tx)] |= a, all[std::size_t(tx)] &= b;
            }
        }
        for (std::size_t tx = 0; tx < n; ++tx) {
            Kind k = any[tx] == 0 ? Empty : all[tx] == 255 ? Opaque : Blended;
            kinds[std::size_t(ty) * n + tx] = k;
        }
    }
    // Spans of one kind along each tile row; a span that repeats the one right above it extends it.
    struct Open {
        Rect r;
        Kind kind;
    };
    std::vector<Open> done, open, next;
    for (int ty = 0; ty < rows; ++ty) {
        next.clear();
        int y = ty * tile, rh = std::min(h, y + tile) - y;
        for (int tx = 0; tx < cols;) {
            Kind k = kinds[std::size_t(ty) * std::size_t(cols) + std::size_t(tx)];
            int end = tx + 1;
            while (end < cols && kinds[std::size_t(ty) * std::size_t(cols) + std::size_t(end)] == k) ++end;
            if (k != Empty) {
                Rect r{tx * tile, y, std::min(w, end * tile) - tx * tile, rh};
                auto above = std::find_if(open.begin(), open.end(), [&](const Open& o) {
                    return o.kind == k && o.r.x == r.x && o.r.w == r.w && o.r.y + o.r.h == y;
                });
                if (above != open.end()) {
                    r = {above->r.x, above->r.y, above->r.w, above->r.h + rh};
                    open.erase(above);
                }
                next.push_back({r, k});
            }
            tx = end;
        }
        done.insert(done.end(), open.begin(), open.end());
        open.swap(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    for (const Open& o : done) (o.kind == Opaque ? out.opaque : out.blended).push_back(o.r);
    out.whole = out.blended.empty() && out.opaque.size() == 1 && out.opaque[0] == Rect{0, 0, w, h};
    return out;
}

} // namespace tp
