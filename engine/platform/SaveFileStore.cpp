#include "engine/platform/SaveFileStore.hpp"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "engine/platform/Log.hpp"
#include "engine/platform/SaveFileFormat.hpp"

namespace tp {
namespace {

// Identifiers are plain file names chosen by the game; anything else would write outside the folder.
bool IsPlainName(std::string_view id) {
    return !id.empty() && id != "." && id != ".." && id.find('/') == std::string_view::npos &&
           id.find('\0') == std::string_view::npos;
}

std::string Quoted(std::string_view id) {
    std::string out(1, '"');
    out.append(id);
    out += '"';
    return out;
}

} // namespace

SaveFileStore::SaveFileStore() : SaveFileStore(DefaultFolder()) {}

SaveFileStore::SaveFileStore(std::string folder, FileOps* ops)
    : folder_(std::move(folder)), ops_(ops ? ops : &FileOps::System()) {}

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

std::string SaveFileStore::PathOf(std::string_view identifier) const {
    return folder_ + "/" + std::string(identifier);
}

void SaveFileStore::Save(std::string_view identifier, std::string_view text) {
    if (!IsPlainName(identifier)) {
        Log::Error("SaveFileStore: refused to save under " + Quoted(identifier) + ": not a plain file name");
        return;
    }
    std::string error;
    if (!ops_->MakeFolder(folder_, error)) {
        Log::Error("SaveFileStore: cannot save " + Quoted(identifier) + ": " + error);
        return;
    }
    if (!WriteAtomically(PathOf(identifier), SaveFileFormat::Encode(text))) return;
    if (afterSave_) afterSave_();
}

bool SaveFileStore::WriteAtomically(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".tmp";
    std::string error;
    auto fail = [&](int handle) {
        std::string ignored;
        if (handle >= 0) ops_->Close(handle, ignored);
        ops_->Remove(temp, ignored);
        Log::Error("SaveFileStore: save of " + path + " failed, the old file is kept: " + error);
        return false;
    };

    int handle = ops_->OpenForWrite(temp, error);
    if (handle < 0) return fail(-1);
    // The byte-order mark and the literal are written as the two parts of the format.
    std::string_view all(bytes);
    if (!ops_->Write(handle, all.substr(0, 3), error)) return fail(handle);
    if (!ops_->Write(handle, all.substr(3), error)) return fail(handle);
    if (!ops_->Sync(handle, error)) return fail(handle);
    if (!ops_->Close(handle, error)) return fail(-1);
    if (!ops_->Rename(temp, path, error)) return fail(-1);
#ifndef __EMSCRIPTEN__
    // The new file is in place; flushing the folder only makes the rename survive a power cut.
    if (!ops_->SyncFolder(folder_, error)) Log::Warning("SaveFileStore: " + error);
#endif
    return true;
}

std::string SaveFileStore::Load(std::string_view identifier, std::string_view def) {
    if (!IsPlainName(identifier)) {
        Log::Error("SaveFileStore: refused to load " + Quoted(identifier) + ": not a plain file name");
        return std::string(def);
    }
    const std::string path = PathOf(identifier);
    std::string bytes, error;
    switch (ops_->ReadAll(path, kMaxFileBytes, bytes, error)) {
    case FileOps::ReadStatus::Ok:
        break;
    case FileOps::ReadStatus::Missing:
        Log::Warning("SaveFileStore: no file " + path + ", using the default");
        return std::string(def);
    case FileOps::ReadStatus::TooLarge:
        Log::Error("SaveFileStore: refused to read " + error);
        return std::string(def);
    case FileOps::ReadStatus::Failed:
        Log::Error("SaveFileStore: " + error);
        return std::string(def);
    }
    SaveFileFormat::Decoded decoded = SaveFileFormat::Decode(bytes);
    if (!decoded.ok) {
        Log::Error("SaveFileStore: " + path + " is not one JSON string literal (" + decoded.error + ")");
        return std::string(def);
    }
    // A file holding the default itself reads as missing to the caller: say so, or it would pass unseen.
    if (decoded.text == def) Log::Warning("SaveFileStore: " + path + " holds the default text itself");
    return std::move(decoded.text);
}

} // namespace tp
