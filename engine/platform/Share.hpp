// Share: hands bytes to the platform's way of sharing them, with a title for whoever receives them.
//
//     switch (Share::Bytes(payload, "My score")) { ... }
//
// What the bytes are is the caller's business; how they leave the program is the platform's. The web
// backend passes them to the page, which makes a link, shares or copies it and tells the player what
// happened once its share has finished (Handed); what it did then (Shared, SharedPicture, Copied) comes
// back through Finished, so that the game can say so where the player shared from. A desktop program installs
// a sharer of its own that copies a text to the clipboard (Copied) or, with no clipboard, only prints it
// (Printed). Without any sharer nothing leaves the program (Unavailable). Tests install theirs with SetSharer
// to see exactly what was handed over.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tp {

class Share {
  public:
    enum class Outcome { Unavailable, Handed, Copied, Printed, Shared, SharedPicture };
    using Sharer = std::function<Outcome(std::span<const std::uint8_t> bytes, const std::string& title)>;

    static Outcome Bytes(std::span<const std::uint8_t> bytes, std::string_view title);
    /// Replaces the platform's sharer (empty: none).
    static void SetSharer(Sharer sharer);
    /// Puts `text` on the system's clipboard; false where there is none (no video subsystem).
    static bool CopyText(const std::string& text);
    /// Told what became of a Handed share once it has finished; true when it showed that to the player.
    using FinishedListener = std::function<bool(Outcome outcome)>;
    /// Replaces the listener (empty: none, and the platform says it itself).
    static void SetFinishedListener(FinishedListener listener);
    /// The platform's word on the last Handed share; false when no listener showed it.
    static bool Finished(Outcome outcome);
    /// "unavailable", "handed", "copied", "printed", "shared", "shared-picture": for traces and logs.
    static const char* Name(Outcome outcome);
};

} // namespace tp
