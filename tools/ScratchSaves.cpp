#include "tools/ScratchSaves.hpp"

#include "engine/platform/FileOps.hpp"
#include "engine/save/SaveFileStore.hpp"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace tp {
namespace {

// A record's file or its last good copy: what a run needs to see the player's data.
bool IsSaveName(const std::string& name) {
    constexpr std::string_view kBackup = ".backup";
    std::string_view base = name;
    if (base.size() > kBackup.size() && base.substr(base.size() - kBackup.size()) == kBackup)
        base.remove_suffix(kBackup.size());
    return SaveFileStore::IsIdentifier(base);
}

} // namespace

ScratchSaves::~ScratchSaves() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

bool ScratchSaves::Make(const std::string& from, std::string& error) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "tidepop-run-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
        error = "cannot make a scratch folder for the run under " + pattern;
        return false;
    }
    path_ = pattern;
    if (from.empty() || !std::filesystem::is_directory(from, ec)) return true;
    FileOps& ops = FileOps::System();
    std::vector<std::string> names;
    if (!ops.List(from, names, error)) return false;
    for (const std::string& name : names) {
        if (!IsSaveName(name)) continue;
        std::string bytes, why;
        // A file the game could not read either is left out: the run sees it as missing.
        if (ops.ReadAll(from + "/" + name, SaveFileStore::kMaxFileBytes, bytes, why) !=
            FileOps::ReadStatus::Ok)
            continue;
        if (!FileOps::WriteWhole(path_ + "/" + name, bytes, why)) {
            error = "cannot copy the saves into the scratch folder: " + why;
            return false;
        }
    }
    return true;
}

} // namespace tp
