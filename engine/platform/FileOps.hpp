// FileOps: the few file-system calls the save-file store makes, behind an interface.
//
// `FileOps::System()` is the real thing (POSIX calls; Emscripten provides the same calls over its in-memory
// file system with IndexedDB behind `/persist`). Tests derive from it to fail any single step of a save and
// prove the store never leaves a broken file. Every call reports failure by its result and a message; none
// throws.
//
// `ReadLimited` is for files a user names on the command line (touch scripts, recorded runs): any kind of
// file, read up to a limit that is checked while reading, so `/dev/zero` is refused instead of filling
// memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tp {

class FileOps {
  public:
    enum class ReadStatus { Ok, Missing, TooLarge, Failed };

    virtual ~FileOps() = default;

    /// Creates the folder and its parents when missing.
    virtual bool MakeFolder(const std::string& path, std::string& error);
    /// Reads a whole regular file of at most `maxBytes` bytes; a larger one is refused unread. The open never
    /// blocks (a named pipe is refused like any other file that is not a regular one).
    virtual ReadStatus ReadAll(const std::string& path, std::size_t maxBytes, std::string& out,
                               std::string& error);
    /// Creates a new file for writing, failing when anything (a file, a link) has that name; a handle or -1.
    virtual int CreateExclusive(const std::string& path, std::string& error);
    /// Writes all of `data` (retrying short writes).
    virtual bool Write(int handle, std::string_view data, std::string& error);
    /// Flushes the file's data to the storage device.
    virtual bool Sync(int handle, std::string& error);
    virtual bool Close(int handle, std::string& error);
    /// Replaces `to` by `from` in one step.
    virtual bool Rename(const std::string& from, const std::string& to, std::string& error);
    /// Flushes a folder's entries (makes a rename durable).
    virtual bool SyncFolder(const std::string& path, std::string& error);
    virtual bool Remove(const std::string& path, std::string& error);
    /// A second name `to` for the file `from` (a hard link; the link itself when `from` is one). `exists`
    /// tells a taken name from other failures.
    virtual bool Link(const std::string& from, const std::string& to, bool& exists, std::string& error);
    /// The entry names of a folder.
    virtual bool List(const std::string& folder, std::vector<std::string>& names, std::string& error);
    /// Takes the lock file `path` for this process alone (created when missing); the system frees it when
    /// the process ends, however it ends. Returns a handle, or -1 with `busy` set when another holds it.
    virtual int Lock(const std::string& path, bool& busy, std::string& error);
    virtual void Unlock(int handle);

    /// The process-wide real implementation.
    static FileOps& System();

    /// Reads any file (pipes and devices included) up to `maxBytes`, refusing it once it gives more.
    static ReadStatus ReadLimited(const std::string& path, std::size_t maxBytes, std::string& out,
                                  std::string& error);
    /// Writes a whole output file (a screenshot, an art sheet), reporting a full disk and every other
    /// failure instead of leaving a short file behind silently.
    static bool WriteWhole(const std::string& path, std::string_view bytes, std::string& error);
};

} // namespace tp
