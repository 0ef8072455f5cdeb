// libFuzzer entry for the record reader (game/core/RecordJson): any text, read as a record object with the
// fields of all the records. No reader may throw or crash; a read that succeeds keeps the field's type.
#include "game/core/RecordJson.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto obj =
        tp::RecordJson::ParseObject(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!obj) return 0;
    if (!obj->is_object()) __builtin_trap();
    for (const char* key : {"fireBallLVL", "fireBallStar", "fireBallAmount", "anchorAmount", "shellAmount",
                            "pearlAmount", "playerLastScore", "playerHighScore", "playerPlayedCounter"}) {
        std::int32_t v = -7;
        if (!tp::RecordJson::ReadInt(*obj, key, v, error)) continue;
        if (!obj->contains(key) && v != -7) __builtin_trap(); // a missing key leaves the field alone
    }
    for (const char* key : {"music", "sound", "vibration", "showAds"}) {
        bool b = false;
        tp::RecordJson::ReadBool(*obj, key, b, error);
    }
    std::string link = "unchanged";
    if (tp::RecordJson::ReadString(*obj, "link", link, 64, error) && link.size() > 64)
        __builtin_trap(); // never longer than asked
    std::vector<std::int32_t> list;
    tp::RecordJson::ReadIntList(*obj, "backgroundUnlocked", list, error);
    return 0;
}
