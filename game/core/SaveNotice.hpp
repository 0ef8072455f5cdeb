// SaveNotice: the small line a window shows while progress cannot be saved, as the page does.
//
// The store tells its listener when saving starts failing (a folder that cannot be locked or written, a full
// disk) and when it works again; the notice follows it. `also` hears the same news (the desktop program
// prints it on stderr).
//
//     SaveNotice notice(engine, SaveFileStore::Shared(), printToStderr); // for the engine's life
#pragma once

#include <string>

#include "engine/save/SaveFileStore.hpp"

namespace tp {

class Engine;

class SaveNotice {
  public:
    /// The page's words, so a player reads the same on every platform.
    static const std::string text;
    /// Shows the notice on `engine`'s screen while `store` fails to save; at once if it fails already.
    SaveNotice(Engine& engine, SaveFileStore& store, SaveFileStore::StatusListener also = {});
    /// Leaves `also` as the store's listener: the engine may go before the store does.
    ~SaveNotice();
    SaveNotice(const SaveNotice&) = delete;
    SaveNotice& operator=(const SaveNotice&) = delete;

  private:
    SaveFileStore& store_;
    SaveFileStore::StatusListener also_;
};

} // namespace tp
