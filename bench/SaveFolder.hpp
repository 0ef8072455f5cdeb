// The player's own saves stay untouched: benchmarks that run the game's scenes save into a fresh
// folder, removed afterwards.
#pragma once

#include "engine/save/SaveFileStore.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tp {

struct BenchSaveFolder {
    BenchSaveFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tidepop-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
        old = SaveFileStore::Shared().Folder();
        SaveFileStore::Shared().SetFolder(path);
    }
    ~BenchSaveFolder() {
        SaveFileStore::Shared().SetFolder(old);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    BenchSaveFolder(const BenchSaveFolder&) = delete;
    BenchSaveFolder& operator=(const BenchSaveFolder&) = delete;
    std::string path, old;
};

} // namespace tp
