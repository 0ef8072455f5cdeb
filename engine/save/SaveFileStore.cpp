#include "engine/save/SaveFileStore.hpp"

#include <atomic>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "engine/platform/Log.hpp"
#include "engine/save/SaveFileFormat.hpp"

namespace tp {
namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";

std::string Quoted(std::string_view id) {
    std::string out(1, '"');
    out.append(id);
    out += '"';
    return out;
}

// Unique within the process; the process id makes it unique on the machine.
std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned long> counter{0};
    return path + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

} // namespace

SaveFileStore::SaveFileStore() : SaveFileStore(DefaultFolder()) {}

SaveFileStore::SaveFileStore(std::string folder, FileOps* ops)
    : folder_(std::move(folder)), ops_(ops ? ops : &FileOps::System()) {}

SaveFileStore::~SaveFileStore() {
    Forget();
}

SaveFileStore& SaveFileStore::Shared() {
    static SaveFileStore store;
    return store;
}

std::string SaveFileStore::DefaultFolder() {
#ifdef __EMSCRIPTEN__
    return "/persist";
#else
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative value.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tidepop";
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || !home[0]) return "tidepop-data";
    return std::string(home) + "/.local/share/tidepop";
#endif
}

bool SaveFileStore::IsIdentifier(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string SaveFileStore::PathOf(std::string_view identifier) const {
    return folder_ + "/" + std::string(identifier);
}

std::string SaveFileStore::BackupPathOf(std::string_view identifier) const {
    return PathOf(identifier) + ".backup";
}

void SaveFileStore::SetFolder(std::string folder) {
    Forget();
    folder_ = std::move(folder);
}

void SaveFileStore::Forget() {
    if (lock_ >= 0) ops_->Unlock(lock_);
    lock_ = -1;
    writer_ = Writer::Untried;
    writerProblem_.clear();
    seen_.clear();
    checks_.clear();
    pending_.clear();
    problem_.clear();
    reportedFailing_ = false;
}

void SaveFileStore::Save(std::string_view identifier, std::string_view text) {
    if (!IsIdentifier(identifier)) {
        Log::Error("SaveFileStore: refused to save under " + Quoted(identifier) + ": not a plain file name");
        return;
    }
    const std::string id(identifier);
    // The newest text of a record replaces any older one still waiting to be written.
    pending_[id] = SaveFileFormat::Encode(text);
    // This record first, then every earlier save that failed: each is tried again at every save.
    std::vector<std::string> order{id};
    for (const auto& entry : pending_)
        if (entry.first != id) order.push_back(entry.first);
    bool wrote = false;
    for (const std::string& key : order) {
        // A folder that is another program's stays so: the others would only fail the same way.
        if (key != id && (writer_ == Writer::Busy || writer_ == Writer::Stale)) break;
        std::string error;
        if (Commit(key, pending_[key], error)) {
            pending_.erase(key);
            wrote = true;
        } else {
            problem_ = error;
            Log::Error("SaveFileStore: cannot save " + Quoted(key) + ", the old file is kept: " + error);
        }
    }
    if (wrote && afterSave_) afterSave_();
    if (SavingFails() != reportedFailing_) {
        reportedFailing_ = SavingFails();
        if (!reportedFailing_) Log::Warning("SaveFileStore: saving works again in " + folder_);
        if (listener_) listener_(reportedFailing_, reportedFailing_ ? problem_ : std::string());
    }
}

bool SaveFileStore::WriteBytes(std::string_view identifier, std::string_view bytes, std::string& error) {
    if (!IsIdentifier(identifier)) {
        error = Quoted(identifier) + " is not a plain file name";
        return false;
    }
    return Commit(std::string(identifier), std::string(bytes), error);
}

bool SaveFileStore::Remove(std::string_view identifier, std::string& error) {
    if (!IsIdentifier(identifier)) {
        error = Quoted(identifier) + " is not a plain file name";
        return false;
    }
    if (!ops_->MakeFolder(folder_, error) || !TakeLock(error)) return false;
    const std::string id(identifier);
    if (!ops_->Remove(PathOf(id), error) || !ops_->Remove(BackupPathOf(id), error)) return false;
    seen_[id] = std::nullopt;
    return true;
}

FileOps::ReadStatus SaveFileStore::ReadBytes(std::string_view identifier, std::string& bytes,
                                             std::string& error) {
    if (!IsIdentifier(identifier)) {
        error = Quoted(identifier) + " is not a plain file name";
        return FileOps::ReadStatus::Failed;
    }
    return ops_->ReadAll(PathOf(identifier), kMaxFileBytes, bytes, error);
}

// One record's file and then its last good copy, each by the atomic path.
bool SaveFileStore::Commit(const std::string& id, const std::string& bytes, std::string& error) {
    if (!ops_->MakeFolder(folder_, error)) return false;
    if (!TakeLock(error)) return false;
    const std::string path = PathOf(id);
    if (!KeepIfDamaged(id, path, error)) return false;
    if (!WriteFile(path, bytes, /*flush=*/true, error)) return false;
    seen_[id] = bytes;
    // The copy is not flushed on its own: it is only ever loaded after the same checks as the record, and a
    // power cut that spoiled it would have left the record itself whole.
    const std::string backup = BackupPathOf(id);
    std::string backupError;
    if (!KeepIfDamaged(id, backup, backupError) || !WriteFile(backup, bytes, /*flush=*/false, backupError))
        Log::Warning("SaveFileStore: the last good copy of " + Quoted(id) +
                     " is not updated: " + backupError);
#ifndef __EMSCRIPTEN__
    // Both files are in place; flushing the folder only makes the renames survive a power cut.
    std::string warning;
    if (!ops_->SyncFolder(folder_, warning)) Log::Warning("SaveFileStore: " + warning);
#endif
    return true;
}

bool SaveFileStore::WriteFile(const std::string& path, const std::string& bytes, bool flush,
                              std::string& error) {
    std::string temp;
    int handle = -1;
    // A name that is taken (a leftover, or something planted) is never opened: the next one is tried.
    for (int attempt = 0; attempt < 4 && handle < 0; ++attempt) {
        temp = TemporaryName(path);
        handle = ops_->CreateExclusive(temp, error);
    }
    if (handle < 0) return false;
    auto fail = [&](int open) {
        std::string ignored;
        if (open >= 0) ops_->Close(open, ignored);
        ops_->Remove(temp, ignored);
        return false;
    };
    // The byte-order mark and the literal are written as the two parts of the format.
    std::string_view all(bytes);
    if (!ops_->Write(handle, all.substr(0, 3), error)) return fail(handle);
    if (!ops_->Write(handle, all.substr(std::min<std::size_t>(3, all.size())), error)) return fail(handle);
    if (flush && !ops_->Sync(handle, error)) return fail(handle);
    if (!ops_->Close(handle, error)) return fail(-1);
    if (!ops_->Rename(temp, path, error)) return fail(-1);
    return true;
}

bool SaveFileStore::TakeLock(std::string& error) {
#ifdef __EMSCRIPTEN__
    // A page has no other program on its storage; its tabs are the web backend's matter.
    (void)error;
    return true;
#else
    switch (writer_) {
    case Writer::Held:
        return true;
    case Writer::Busy:
    case Writer::Stale:
        error = writerProblem_;
        return false;
    case Writer::Untried:
        break;
    }
    bool busy = false;
    int handle = ops_->Lock(folder_ + "/.lock", busy, error);
    if (handle < 0) {
        // Anything but another holder (a read-only folder) is tried again at the next save.
        if (!busy) return false;
        writer_ = Writer::Busy;
        writerProblem_ = "another program is saving in " + folder_ + ": this one plays on without saving";
        error = writerProblem_;
        return false;
    }
    // Files changed since this store read them were saved by a program that has since ended: what this one
    // holds is older, and writing it would take the player's progress back.
    for (const auto& [id, seen] : seen_) {
        std::string bytes, ignored;
        FileOps::ReadStatus status = ops_->ReadAll(PathOf(id), kMaxFileBytes, bytes, ignored);
        bool same = seen ? status == FileOps::ReadStatus::Ok && bytes == *seen
                         : status == FileOps::ReadStatus::Missing;
        if (!same) {
            ops_->Unlock(handle);
            writer_ = Writer::Stale;
            writerProblem_ = PathOf(id) +
                             " was saved by another program since this one read it: this one plays on "
                             "without saving";
            error = writerProblem_;
            return false;
        }
    }
    lock_ = handle;
    writer_ = Writer::Held;
    RemoveStaleTemporaries();
    return true;
#endif
}

// Temporary files are only ever half-written saves of a program that died: this store holds the lock now.
void SaveFileStore::RemoveStaleTemporaries() {
    std::vector<std::string> names;
    std::string error;
    if (!ops_->List(folder_, names, error)) return;
    for (const std::string& name : names) {
        // "SAVE1.tmp-…", "SAVE1.backup.tmp-…": a record's name, then the mark.
        if (name.find(kTemporaryMark) == std::string::npos || !IsIdentifier(name.substr(0, name.find('.'))))
            continue;
        if (!ops_->Remove(folder_ + "/" + name, error)) Log::Warning("SaveFileStore: " + error);
    }
}

bool SaveFileStore::Usable(const std::string& id, std::string_view bytes, std::string& text,
                           std::string& why) const {
    SaveFileFormat::Decoded decoded = SaveFileFormat::Decode(bytes);
    if (!decoded.ok) {
        why = "is not one JSON string literal (" + decoded.error + ")";
        return false;
    }
    auto check = checks_.find(id);
    std::string reason;
    if (check != checks_.end() && check->second && !check->second(decoded.text, reason)) {
        why = "holds no valid record (" + reason + ")";
        return false;
    }
    text = std::move(decoded.text);
    return true;
}

// Before a file the store would not load is replaced, it gets a second name, so its bytes stay in the folder.
bool SaveFileStore::KeepIfDamaged(const std::string& id, const std::string& path, std::string& error) {
    std::string bytes, why, text;
    FileOps::ReadStatus status = ops_->ReadAll(path, kMaxFileBytes, bytes, why);
    if (status == FileOps::ReadStatus::Missing) return true;
    if (status == FileOps::ReadStatus::Ok && Usable(id, bytes, text, why)) return true;
    for (int n = 1; n <= 1000; ++n) {
        const std::string kept = path + ".damaged-" + std::to_string(n);
        bool exists = false;
        std::string linkError;
        bool ok = ops_->Link(path, kept, exists, linkError);
        if (!ok && exists) continue;
        // Without hard links (some file systems) a copy of the bytes does as well.
        if (!ok && status == FileOps::ReadStatus::Ok) ok = WriteFile(kept, bytes, /*flush=*/true, linkError);
        if (!ok) {
            error = "cannot keep the damaged " + path + " (" + linkError + "), so it is not replaced";
            return false;
        }
        Log::Warning("SaveFileStore: " + path + " " + why + ": its bytes are kept as " + kept);
        return true;
    }
    error = "a thousand damaged copies of " + path + " are kept already, so it is not replaced";
    return false;
}

std::string SaveFileStore::Load(std::string_view identifier, std::string_view def, Check accept) {
    if (!IsIdentifier(identifier)) {
        Log::Error("SaveFileStore: refused to load " + Quoted(identifier) + ": not a plain file name");
        return std::string(def);
    }
    const std::string id(identifier);
    if (accept) checks_[id] = std::move(accept);
    const std::string path = PathOf(id);
    std::string bytes, error;
    FileOps::ReadStatus status = ops_->ReadAll(path, kMaxFileBytes, bytes, error);
    switch (status) {
    case FileOps::ReadStatus::Ok:
        seen_[id] = bytes;
        break;
    case FileOps::ReadStatus::Missing:
        seen_[id] = std::nullopt;
        break;
    case FileOps::ReadStatus::TooLarge:
        seen_.erase(id);
        Log::Error("SaveFileStore: refused to read " + error);
        break;
    case FileOps::ReadStatus::Failed:
        seen_.erase(id);
        Log::Error("SaveFileStore: " + error);
        break;
    }
    std::string text, why;
    if (status == FileOps::ReadStatus::Ok) {
        if (Usable(id, bytes, text, why)) {
            // A file holding the default itself reads as missing to the caller: say so, or it would pass
            // unseen.
            if (text == def) Log::Warning("SaveFileStore: " + path + " holds the default text itself");
            return text;
        }
        Log::Error("SaveFileStore: " + path + " " + why);
    }
    // A record that went missing (deleted, or a link to a drive that is not mounted) while its last good
    // copy is still there loads from the copy: else the first save would put first-run values over both.
    const std::string backup = BackupPathOf(id);
    std::string copy, ignored;
    if (ops_->ReadAll(backup, kMaxFileBytes, copy, ignored) == FileOps::ReadStatus::Ok &&
        Usable(id, copy, text, why)) {
        Log::Warning("SaveFileStore: " + path +
                     (status == FileOps::ReadStatus::Missing ? " is missing" : " is damaged") +
                     ": loaded its last good copy " + backup);
        return text;
    }
    if (status == FileOps::ReadStatus::Missing)
        Log::Warning("SaveFileStore: no file " + path + ", using the default");
    return std::string(def);
}

} // namespace tp
