// ArtSheet: a contact sheet of every sprite in one PNG, for looking at the art without running the game.
//
// `tidepop --art-sheet FILE` writes it. Sprites are painted at their size on a 1080 x 1920 screen (the
// field 80 world units wide); large ones are shown shrunk to fit a cell, each with its name under it.
#pragma once
#include <string>

namespace tp {

class ArtSheet {
  public:
    /// Writes the sheet as PNG; false if the file could not be written.
    static bool Write(const std::string& path, float screenWidth = 1080, float fieldWidth = 80);
};

} // namespace tp
