// ScratchSaves: a save folder for one run of a tool (the autoplayer, a replay, a headless or scripted run),
// so that it never rewrites the player's saves.
//
//     ScratchSaves scratch;
//     if (!scratch.Make(playerFolder, error)) ...   // a fresh folder holding a copy of the player's saves
//     SaveFileStore::Shared().SetFolder(scratch.Path());
//
// The copy is byte for byte (records and their last good copies), so the run starts from the player's data
// as the game would read it. The folder goes with the object.
#pragma once

#include <string>

namespace tp {

class ScratchSaves {
  public:
    ScratchSaves() = default;
    ~ScratchSaves();
    ScratchSaves(const ScratchSaves&) = delete;
    ScratchSaves& operator=(const ScratchSaves&) = delete;

    /// Makes the folder under the system's temporary folder and copies the saves of `from` into it (none
    /// when `from` is empty or missing). False with `error` when the folder or a copy cannot be made.
    bool Make(const std::string& from, std::string& error);
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

} // namespace tp
