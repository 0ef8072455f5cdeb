// FileOps: the few file-system calls the save-file store makes, behind an interface.
//
// `FileOps::System()` is the real thing (POSIX calls; Emscripten provides the same calls over its in-memory
// file system with IndexedDB behind `/persist`). Tests derive from it to fail any single step of a save and
// prove the store never leaves a broken file. Every call reports failure by its result and a message; none
// throws.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tp {

class FileOps {
  public:
    enum class ReadStatus { Ok, Missing, TooLarge, Failed };

    virtual ~FileOps() = default;

    /// Creates the folder and its parents when missing.
    virtual bool MakeFolder(const std::string& path, std::string& error);
    /// Reads a whole file of at most `maxBytes` bytes; a larger one is refused unread.
    virtual ReadStatus ReadAll(const std::string& path, std::size_t maxBytes, std::string& out,
                               std::string& error);
    /// Creates or truncates a file for writing; returns a handle, or -1.
    virtual int OpenForWrite(const std::string& path, std::string& error);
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

    /// The process-wide real implementation.
    static FileOps& System();
};

} // namespace tp
