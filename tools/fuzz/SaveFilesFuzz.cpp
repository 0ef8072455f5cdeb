// libFuzzer entry for the save-file loader: the bytes of SAVE1, SAVE2, SETTING (read as DAILY too) or "time"
// (the first byte picks which), decoded as the store reads them. Every record that reads must write back to a
// text that reads as the same record; the "time" value must survive the 64-bit date form.
#include "engine/platform/DateTime.hpp"
#include "engine/save/SaveFileFormat.hpp"
#include "game/core/DailyObject.hpp"
#include "game/core/SaveObject1.hpp"
#include "game/core/SaveObject2.hpp"
#include "game/core/SettingObject.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

template <class Record>
void RoundTrip(const std::string& text) {
    std::string error;
    auto r = Record::FromJson(text, error);
    if (!r) return;
    std::string again = r->ToJson();
    auto back = Record::FromJson(again, error);
    if (!back || back->ToJson() != again) __builtin_trap();
    // What the store writes must come back through the file codec unchanged.
    auto decoded = tp::SaveFileFormat::Decode(tp::SaveFileFormat::Encode(again));
    if (!decoded.ok || decoded.text != again) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
    case 1:
    case 2: {
        auto d = tp::SaveFileFormat::Decode(bytes);
        if (!d.ok) return 0;
        if (data[0] % 4 == 0) RoundTrip<tp::SaveObject1>(d.text);
        if (data[0] % 4 == 1) RoundTrip<tp::SaveObject2>(d.text);
        if (data[0] % 4 == 2) RoundTrip<tp::SettingObject>(d.text), RoundTrip<tp::DailyObject>(d.text);
        break;
    }
    case 3: {
        auto v = tp::DateTime::ParseInt64(bytes);
        if (!v) return 0;
        tp::DateTime t = tp::DateTime::FromBinary(*v);
        if (tp::DateTime::FromBinary(t.ToBinary()) != t) __builtin_trap();
        break;
    }
    }
    return 0;
}
