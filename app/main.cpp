// tidepop: the game, its headless runs and its support tools.
#include "app/DumpData.hpp"
#include "app/Options.hpp"
#include "engine/platform/SaveFileStore.hpp"
#include "tools/ArtSheet.hpp"

#include <cstdio>

int main(int argc, char** argv) {
    std::string error;
    auto options = tp::ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "tidepop: %s\n%s", error.c_str(), tp::UsageText());
        return 2;
    }
    if (options->help) {
        std::fputs(tp::UsageText(), stdout);
        return 0;
    }
    if (options->version) {
        std::puts("tidepop " TIDEPOP_VERSION);
        return 0;
    }
    if (options->dataDir) tp::SaveFileStore::Shared().SetFolder(*options->dataDir);
    if (options->artSheet) return tp::ArtSheet::Write(*options->artSheet) ? 0 : 1;
    if (options->dumpData) return tp::DumpData(options->dataDir.value_or(""));
    std::puts("tidepop " TIDEPOP_VERSION ": the game's scenes are not built yet (see --help).");
    return 0;
}
