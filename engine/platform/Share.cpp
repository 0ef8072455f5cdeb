#include "engine/platform/Share.hpp"

#include "engine/platform/Log.hpp"

#include <SDL.h>

namespace tp {

namespace {
Share::Sharer& CurrentSharer() {
    static Share::Sharer sharer;
    return sharer;
}
Share::FinishedListener& CurrentListener() {
    static Share::FinishedListener listener;
    return listener;
}
} // namespace

Share::Outcome Share::Bytes(std::span<const std::uint8_t> bytes, std::string_view title) {
    if (auto& sharer = CurrentSharer()) return sharer(bytes, std::string(title));
    Log::Info("Share: no way to share here, not sharing " + std::to_string(bytes.size()) + " bytes");
    return Outcome::Unavailable;
}

void Share::SetSharer(Sharer sharer) {
    CurrentSharer() = std::move(sharer);
}

void Share::SetFinishedListener(FinishedListener listener) {
    CurrentListener() = std::move(listener);
}

bool Share::Finished(Outcome outcome) {
    auto& listener = CurrentListener();
    return listener && listener(outcome);
}

bool Share::CopyText(const std::string& text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning(std::string("Share: cannot copy to the clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

const char* Share::Name(Outcome outcome) {
    switch (outcome) {
    case Outcome::Handed:
        return "handed";
    case Outcome::Copied:
        return "copied";
    case Outcome::Printed:
        return "printed";
    case Outcome::Shared:
        return "shared";
    case Outcome::SharedPicture:
        return "shared-picture";
    case Outcome::Unavailable:
        break;
    }
    return "unavailable";
}

} // namespace tp
