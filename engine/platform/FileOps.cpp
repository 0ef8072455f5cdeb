#include "engine/platform/FileOps.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include <filesystem>

namespace tp {
namespace {

std::string ErrnoText(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// Reads `fd` to its end or one byte past `maxBytes`, whichever comes first.
FileOps::ReadStatus ReadUpTo(int fd, const std::string& path, std::size_t maxBytes, std::string& out,
                             std::string& error) {
    // Grown as bytes arrive, so a small file costs a small buffer and a device cannot fill memory.
    std::size_t got = 0;
    out.resize(std::min<std::size_t>(maxBytes + 1, 64 * 1024));
    while (true) {
        if (got == out.size()) {
            if (out.size() > maxBytes) break;
            out.resize(std::min(maxBytes + 1, out.size() * 2));
        }
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText("cannot read", path);
            out.clear();
            return FileOps::ReadStatus::Failed;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) {
        error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        out.clear();
        return FileOps::ReadStatus::TooLarge;
    }
    out.resize(got);
    return FileOps::ReadStatus::Ok;
}

} // namespace

bool FileOps::MakeFolder(const std::string& path, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) {
        error = "cannot create folder " + path + ": " + ec.message();
        return false;
    }
    if (!std::filesystem::is_directory(path, ec)) {
        error = "not a folder: " + path;
        return false;
    }
    return true;
}

FileOps::ReadStatus FileOps::ReadAll(const std::string& path, std::size_t maxBytes, std::string& out,
                                     std::string& error) {
    out.clear();
    // Without O_NONBLOCK the open of a named pipe waits for a writer that never comes.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        error = ErrnoText("cannot open", path);
        return ReadStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = ErrnoText("cannot stat", path);
        ::close(fd);
        return ReadStatus::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file: " + path;
        ::close(fd);
        return ReadStatus::Failed;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error =
            path + " holds " + std::to_string(st.st_size) + " bytes, more than " + std::to_string(maxBytes);
        ::close(fd);
        return ReadStatus::TooLarge;
    }
    // Checked again while reading, in case the file grew since fstat.
    ReadStatus status = ReadUpTo(fd, path, maxBytes, out, error);
    ::close(fd);
    return status;
}

FileOps::ReadStatus FileOps::ReadLimited(const std::string& path, std::size_t maxBytes, std::string& out,
                                         std::string& error) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        ReadStatus status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        error = ErrnoText("cannot open", path);
        return status;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        error = path + " is a folder";
        ::close(fd);
        return ReadStatus::Failed;
    }
    ReadStatus status = ReadUpTo(fd, path, maxBytes, out, error);
    ::close(fd);
    return status;
}

int FileOps::CreateExclusive(const std::string& path, std::string& error) {
    // O_EXCL refuses any existing name, a planted link included; O_NOFOLLOW says so once more.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) error = ErrnoText("cannot create", path);
    return fd;
}

bool FileOps::Write(int handle, std::string_view data, std::string& error) {
    while (!data.empty()) {
        ssize_t n = ::write(handle, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::string("cannot write: ") + std::strerror(errno);
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool FileOps::Sync(int handle, std::string& error) {
    if (::fsync(handle) != 0) {
        error = std::string("cannot flush: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool FileOps::Close(int handle, std::string& error) {
    if (::close(handle) != 0) {
        error = std::string("cannot close: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool FileOps::Rename(const std::string& from, const std::string& to, std::string& error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = ErrnoText("cannot rename", from) + " -> " + to;
        return false;
    }
    return true;
}

bool FileOps::SyncFolder(const std::string& path, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText("cannot open folder", path);
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    if (!ok) error = ErrnoText("cannot flush folder", path);
    ::close(fd);
    return ok;
}

bool FileOps::Remove(const std::string& path, std::string& error) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = ErrnoText("cannot remove", path);
        return false;
    }
    return true;
}

bool FileOps::Link(const std::string& from, const std::string& to, bool& exists, std::string& error) {
    exists = false;
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    exists = errno == EEXIST;
    error = ErrnoText("cannot link", from) + " -> " + to;
    return false;
}

bool FileOps::List(const std::string& folder, std::vector<std::string>& names, std::string& error) {
    names.clear();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        error = ErrnoText("cannot list", folder);
        return false;
    }
    while (const dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(dir);
    return true;
}

int FileOps::Lock(const std::string& path, bool& busy, std::string& error) {
    busy = false;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = ErrnoText("cannot open the lock", path);
        return -1;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        busy = errno == EWOULDBLOCK;
        error = ErrnoText("cannot lock", path);
        ::close(fd);
        return -1;
    }
    return fd;
}

void FileOps::Unlock(int handle) {
    if (handle >= 0) ::close(handle); // closing the last handle frees the lock
}

bool FileOps::WriteWhole(const std::string& path, std::string_view bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = ErrnoText("cannot create", path);
        return false;
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    FileOps& ops = System();
    bool ok = ops.Write(fd, bytes, error);
    // A full disk may only show when the data reaches it.
    if (ok && regular) ok = ops.Sync(fd, error);
    std::string closeError;
    if (!ops.Close(fd, closeError) && ok) {
        ok = false;
        error = closeError;
    }
    if (!ok) {
        error = path + ": " + error;
        // A short file would pass for a good one; only a regular file of ours is removed (never a device).
        if (regular) ::unlink(path.c_str());
    }
    return ok;
}

FileOps& FileOps::System() {
    static FileOps ops;
    return ops;
}

} // namespace tp
