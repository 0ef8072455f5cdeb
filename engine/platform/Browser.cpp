#include "engine/platform/Browser.hpp"

#include "engine/platform/Log.hpp"

#include <SDL.h>

namespace tp {

namespace {
Browser::Opener& CurrentOpener() {
    static Browser::Opener opener;
    return opener;
}
bool systemBrowserAllowed = false;
} // namespace

bool Browser::Open(std::string_view url) {
    std::string address(url);
    if (auto& opener = CurrentOpener()) {
        opener(address);
        return true;
    }
    if (!systemBrowserAllowed) {
        Log::Info("Browser: no window, not opening " + address);
        return false;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Warning("Browser: cannot open " + address + ": " + SDL_GetError());
        return false;
    }
    return true;
}

void Browser::SetOpener(Opener opener) {
    CurrentOpener() = std::move(opener);
}

void Browser::AllowSystemBrowser(bool allow) {
    systemBrowserAllowed = allow;
}

} // namespace tp
