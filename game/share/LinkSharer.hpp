// LinkSharer: how a native program shares a finished game: its link (ShareLink) goes to the clipboard
// and is printed as "share <link>".
//
//     Share::SetSharer(LinkSharer::Make(site));                      // the program (app/main.cpp)
//     Share::SetSharer(LinkSharer::Make(site, keepIt, nullptr));     // a clipboard of one's own, no print
//
// Copied when the clipboard took the link, Printed when there is none (a headless run). Native only: the
// web page makes its links itself (web/share.js).
#pragma once

#include "engine/platform/Share.hpp"

#include <cstdio>
#include <functional>
#include <string>

namespace tp {

class LinkSharer {
  public:
    using Copy = std::function<bool(const std::string& text)>;
    /// A sharer for Share::SetSharer: links to `site`, copied with `copy`, printed on `out` unless null.
    static Share::Sharer Make(std::string site, Copy copy = Share::CopyText, std::FILE* out = stdout);
};

} // namespace tp
