// Browser: opens a web page in the system's browser.
//
//     Browser::Open(TIDEPOP_PRIVACY_URL);
//
// Only addresses the program itself was built with are passed here, never outside input. The page opens
// through SDL_OpenURL (the default browser on desktop, a new tab on the web, an intent on Android), and only
// once a window backend has allowed it: headless runs, tests and tools never start anything outside the
// program, they log the address instead. Tests install an opener of their own with SetOpener to see the
// address without starting a browser.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tp {

class Browser {
  public:
    using Opener = std::function<void(const std::string& url)>;

    /// Asks the system to open `url`; returns false when it could not.
    static bool Open(std::string_view url);
    /// Replaces the way pages open (empty: SDL_OpenURL again).
    static void SetOpener(Opener opener);
    /// Lets pages open in the system's browser (the window backends; off until then).
    static void AllowSystemBrowser(bool allow);
};

} // namespace tp
