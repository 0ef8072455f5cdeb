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
// What the store promises about the folder (docs/saves.md says it for players):
// - Atomic saves: the bytes go to a temporary file of this write alone (`id.tmp-PID-N`, created exclusively,
//   never through a link), are flushed to the device and renamed over the old file, so a crash or a full
//   disk at any moment leaves the old file or the new one, never a broken mixture.
// - A last good copy: every save also writes `id.backup` the same way. A damaged `id` (not one string
//   literal, or not what the caller's check accepts, or not a readable regular file) loads from it, and so
//   does a missing one (deleted, or a link to a drive that is not mounted): a first save must not put
//   first-run values over the copy too.
// - Damaged bytes are kept: before a damaged file is replaced it gets a second name `id.damaged-N`; when that
//   cannot be done, the save fails rather than lose it.
// - One writer per folder: the first save takes `.lock` (an flock the system frees when the program dies).
//   A store that finds it taken, or finds that the files it read were changed since by another program,
//   never writes that folder: it loads, plays on, and reports saving as failing.
// - A failed save is kept and tried again, with the newest text of its record, at every later save.
// Identifiers are letters, digits, `_` and `-`: the store's own files all have a dot, so no record can
// ever be one of them. Files larger than `kMaxFileBytes` are refused unread.
//
// The folder is `$XDG_DATA_HOME/tidepop`, else `~/.local/share/tidepop` (on the web: `/persist`, an IndexedDB
// mount), created on the first save; `SetFolder` overrides it (the program's `--data-dir`). On the web the
// backend sets an after-save hook that starts the sync to IndexedDB. Tests replace the file calls with
// `SetFileOps` to fail a chosen step.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/FileOps.hpp"

namespace tp {

class SaveFileStore {
  public:
    /// Files above this size (bytes) are refused unread: no real save comes near it.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    /// The caller's test of a loaded text (a record's reader); false, with `why`, for a damaged record.
    using Check = std::function<bool(std::string_view text, std::string& why)>;
    /// Told when saving starts failing (with the reason) and when it works again.
    using StatusListener = std::function<void(bool failing, const std::string& why)>;

    /// A store in the default folder using the real file system.
    SaveFileStore();
    explicit SaveFileStore(std::string folder, FileOps* ops = nullptr);
    ~SaveFileStore();
    SaveFileStore(const SaveFileStore&) = delete;
    SaveFileStore& operator=(const SaveFileStore&) = delete;

    /// The store the game uses.
    static SaveFileStore& Shared();
    /// `$XDG_DATA_HOME/tidepop`, else `$HOME/.local/share/tidepop`; `/persist` on the web.
    static std::string DefaultFolder();
    /// Letters, digits, `_` and `-`, at most 64 of them.
    static bool IsIdentifier(std::string_view identifier);

    /// Writes `text` under `identifier`, replacing any earlier file; failures go to the log (and the status).
    void Save(std::string_view identifier, std::string_view text);
    /// The text saved under `identifier` (or, when that is damaged or missing, its last good copy), or `def`
    /// when there is no readable one.
    /// `accept` also judges the text, now and before the file is replaced by a save.
    std::string Load(std::string_view identifier, std::string_view def, Check accept = {});

    /// A file's bytes as they stand (recorded runs carry them); Missing when there is none.
    FileOps::ReadStatus ReadBytes(std::string_view identifier, std::string& bytes, std::string& error);
    /// Writes a file's bytes as given, through the same path as a save; false (with `error`) on failure.
    bool WriteBytes(std::string_view identifier, std::string_view bytes, std::string& error);
    /// Removes a record's file and its last good copy (a replay clearing the folder it was asked to use).
    bool Remove(std::string_view identifier, std::string& error);

    /// True from a failed save until every failed save has been written after all.
    bool SavingFails() const { return !pending_.empty(); }
    /// Why the last failed save failed.
    const std::string& SaveProblem() const { return problem_; }
    void SetStatusListener(StatusListener listener) { listener_ = std::move(listener); }

    const std::string& Folder() const { return folder_; }
    /// Another folder: the lock of the old one is given up and what the store knew of it is forgotten.
    void SetFolder(std::string folder);
    /// nullptr restores the real file system. The store does not own `ops`.
    void SetFileOps(FileOps* ops) { ops_ = ops ? ops : &FileOps::System(); }
    /// Called after every save that reached the file (the web backend's IndexedDB sync).
    void SetAfterSaveHook(std::function<void()> hook) { afterSave_ = std::move(hook); }

    /// The full path of an identifier's file, and of its last good copy.
    std::string PathOf(std::string_view identifier) const;
    std::string BackupPathOf(std::string_view identifier) const;

  private:
    enum class Writer { Untried, Held, Busy, Stale };

    bool Commit(const std::string& id, const std::string& bytes, std::string& error);
    /// The one place where bytes reach a file: a temporary file of its own, then a rename over `path`.
    bool WriteFile(const std::string& path, const std::string& bytes, bool flush, std::string& error);
    bool TakeLock(std::string& error);
    bool KeepIfDamaged(const std::string& id, const std::string& path, std::string& error);
    bool Usable(const std::string& id, std::string_view bytes, std::string& text, std::string& why) const;
    void RemoveStaleTemporaries();
    void Forget();

    std::string folder_;
    FileOps* ops_;
    std::function<void()> afterSave_;
    StatusListener listener_;
    Writer writer_ = Writer::Untried;
    int lock_ = -1;
    std::string writerProblem_;
    /// The bytes of each file as this store last read or wrote them (nullopt: there was none).
    std::map<std::string, std::optional<std::string>, std::less<>> seen_;
    std::map<std::string, Check, std::less<>> checks_;
    /// Saves that failed, by identifier: the newest bytes of each.
    std::map<std::string, std::string, std::less<>> pending_;
    std::string problem_;
    bool reportedFailing_ = false;
};

} // namespace tp
