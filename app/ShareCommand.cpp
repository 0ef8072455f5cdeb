#include "app/ShareCommand.hpp"

#include "engine/platform/FileOps.hpp"
#include "engine/save/SaveFileStore.hpp"
#include "game/share/GameRecord.hpp"
#include "game/share/ShareTuning.hpp"
#include "tools/ReplayRun.hpp"

#ifndef __EMSCRIPTEN__
#include "game/share/ShareLink.hpp"
#endif

#include <cstdio>

namespace tp {
namespace {

int PrintLastLink(const Options& o) {
    SaveFileStore& store = SaveFileStore::Shared();
    static const std::string none = "\n"; // no link has a line break
    std::string text = store.Load(share::kLastLinkRecord, none);
    if (text == none)
        return RefuseOption("--share-link", "no game has been played to its end with the saves in " +
                                                store.Folder() +
                                                " (a link is kept for the last finished game)");
    std::size_t hash = text.find('#');
    if (hash == std::string::npos || text.find_first_of("\r\n") != std::string::npos)
        return RefuseOption("--share-link", store.PathOf(share::kLastLinkRecord) + " does not hold a link");
    // Another site: the same game, pointed elsewhere.
    if (o.site) text = *o.site + text.substr(hash);
    std::printf("%s\n", text.c_str());
    return 0;
}

} // namespace

std::optional<int> RunShareCommand(const Options& o) {
    if (!o.shareLink && !o.replayLink && !o.replayPayload) return std::nullopt;
    if (int(o.shareLink) + int(bool(o.replayLink)) + int(bool(o.replayPayload)) > 1) {
        std::fputs("tidepop: --share-link, --replay-link and --replay-payload go one at a time\n", stderr);
        return 2;
    }
    if (o.shareLink) return PrintLastLink(o);
    std::vector<std::uint8_t> payload;
    ReplayRunOptions r;
    r.option = o.replayLink ? "--replay-link" : "--replay-payload";
    r.headless = o.headless;
    r.seconds = o.seconds.value_or(0);
    r.screenshot = o.screenshot;
    std::string why;
    if (o.replayLink) {
#ifdef __EMSCRIPTEN__
        return RefuseReplay("the page opens links itself (it passes --replay-payload)", r);
#else
        if (!ShareLink::Read(*o.replayLink, payload, why)) return RefuseReplay(why, r);
#endif
    } else {
        std::string bytes;
        switch (FileOps::ReadLimited(*o.replayPayload, GameRecord::kMaxPayloadBytes, bytes, why)) {
        case FileOps::ReadStatus::Ok:
            break;
        case FileOps::ReadStatus::TooLarge:
            return RefuseReplay("too long: " + *o.replayPayload + " is over " +
                                    std::to_string(GameRecord::kMaxPayloadBytes) + " bytes",
                                r);
        default:
            return RefuseReplay(why, r);
        }
        payload.assign(bytes.begin(), bytes.end());
    }
    return RunReplay(payload, r).exitCode; // a refusal is said there, and shown in the viewer
}

} // namespace tp
