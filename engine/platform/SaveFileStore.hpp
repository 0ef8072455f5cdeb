// SaveFileStore: texts saved under an identifier in the persistent-data folder.
//
// `Save(id, text)` writes `folder/id` in the save-file format (see SaveFileFormat.hpp); `Load(id, def)`
// returns the text saved under `id`, or `def` when there is none or it cannot be read. Neither call fails
// outward: every problem becomes one line in the debug log (a warning for a missing file, an error otherwise)
// and the caller carries on with `def`.
//
//     SaveFileStore& store = SaveFileStore::Shared();
//     store.Save("SAVE2", "{\"playerLastScore\":7}");
//     std::string text = store.Load("SAVE2", "def");
//
// Saves are atomic: the bytes go to `id.tmp` in the same folder, are flushed to the device, and the temporary
// file is renamed over the old one, so a crash or a full disk at any moment leaves the old file or the new
// one, never a broken mixture. A file larger than `kMaxFileBytes` is refused unread.
//
// The folder is `$XDG_DATA_HOME/tidepop`, else `~/.local/share/tidepop` (on the web: `/persist`, an IndexedDB
// mount), created on the first save; `SetFolder` overrides it (the program's `--data-dir`). On the web the
// backend sets an after-save hook that starts the sync to IndexedDB. Tests replace the file calls with
// `SetFileOps` to fail a chosen step.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/FileOps.hpp"

namespace tp {

class SaveFileStore {
  public:
    /// Files above this size (bytes) are refused unread: no real save comes near it.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    /// A store in the default folder using the real file system.
    SaveFileStore();
    explicit SaveFileStore(std::string folder, FileOps* ops = nullptr);

    /// The store the game uses.
    static SaveFileStore& Shared();
    /// `$XDG_DATA_HOME/tidepop`, else `$HOME/.local/share/tidepop`; `/persist` on the web.
    static std::string DefaultFolder();

    /// Writes `text` under `identifier`, replacing any earlier file; failures go to the log only.
    void Save(std::string_view identifier, std::string_view text);
    /// The text saved under `identifier`, or `def` when there is no readable one.
    std::string Load(std::string_view identifier, std::string_view def);

    const std::string& Folder() const { return folder_; }
    void SetFolder(std::string folder) { folder_ = std::move(folder); }
    /// nullptr restores the real file system. The store does not own `ops`.
    void SetFileOps(FileOps* ops) { ops_ = ops ? ops : &FileOps::System(); }
    /// Called after every save that reached the file (the web backend's IndexedDB sync).
    void SetAfterSaveHook(std::function<void()> hook) { afterSave_ = std::move(hook); }

    /// The full path of an identifier's file.
    std::string PathOf(std::string_view identifier) const;

  private:
    bool WriteAtomically(const std::string& path, const std::string& bytes);

    std::string folder_;
    FileOps* ops_;
    std::function<void()> afterSave_;
};

} // namespace tp
