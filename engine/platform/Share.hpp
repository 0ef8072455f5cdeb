// Share: hands bytes to the platform's way of sharing them, with a title for whoever receives them.
//
//     switch (Share::Bytes(payload, "My score")) { ... }
//
// What the bytes are is the caller's business; how they leave the program is the platform's. The web
// backend passes them to the page, which makes a link, shares or copies it and tells the player what
// happened itself (Handed). A desktop program installs a sharer of its own that copies a text to the
// clipboard (Copied) or, with no clipboard, only prints it (Printed). Without any sharer nothing leaves
// the program (Unavailable). Tests install theirs with SetSharer to see exactly what was handed over.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tp {

class Share {
  public:
    enum class Outcome { Unavailable, Handed, Copied, Printed };
    using Sharer = std::function<Outcome(std::span<const std::uint8_t> bytes, const std::string& title)>;

    static Outcome Bytes(std::span<const std::uint8_t> bytes, std::string_view title);
    /// Replaces the platform's sharer (empty: none).
    static void SetSharer(Sharer sharer);
    /// Puts `text` on the system's clipboard; false where there is none (no video subsystem).
    static bool CopyText(const std::string& text);
    /// "unavailable", "handed", "copied", "printed": for traces and logs.
    static const char* Name(Outcome outcome);
};

} // namespace tp
