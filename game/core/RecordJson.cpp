#include "game/core/RecordJson.hpp"

#include <limits>

namespace tp {
namespace {

bool ToInt32(const RecordJson::Json& v, std::int32_t& out) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(kMax)) return false;
        out = static_cast<std::int32_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < kMin || i > kMax) return false;
        out = static_cast<std::int32_t>(i);
        return true;
    }
    return false;
}

} // namespace

std::optional<RecordJson::Json> RecordJson::ParseObject(std::string_view text, std::string& error) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = std::string("a JSON ") + j.type_name() + ", not an object";
        return std::nullopt;
    }
    return j;
}

bool RecordJson::HoldsAnyOf(const Json& obj, std::initializer_list<const char*> keys, std::string& error) {
    for (const char* key : keys)
        if (obj.contains(key)) return true;
    error = "none of the record's fields";
    return false;
}

bool RecordJson::ReadInt(const Json& obj, const char* key, std::int32_t& field, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (ToInt32(*it, field)) return true;
    error = std::string("\"") + key + "\" is not a 32-bit integer";
    return false;
}

bool RecordJson::ReadBool(const Json& obj, const char* key, bool& field, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (it->is_boolean()) {
        field = it->get<bool>();
        return true;
    }
    error = std::string("\"") + key + "\" is not a boolean";
    return false;
}

bool RecordJson::ReadString(const Json& obj, const char* key, std::string& field, std::size_t limit,
                            std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" is not a text";
        return false;
    }
    const std::string& text = it->get_ref<const std::string&>();
    if (text.size() > limit) {
        error = std::string("\"") + key + "\" is longer than " + std::to_string(limit) + " bytes";
        return false;
    }
    field = text;
    return true;
}

bool RecordJson::ReadIntList(const Json& obj, const char* key, std::vector<std::int32_t>& field,
                             std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_array()) {
        error = std::string("\"") + key + "\" is not a list";
        return false;
    }
    std::vector<std::int32_t> list;
    list.reserve(it->size());
    for (const Json& v : *it) {
        std::int32_t x;
        if (!ToInt32(v, x)) {
            error = std::string("\"") + key + "\" holds something other than 32-bit integers";
            return false;
        }
        list.push_back(x);
    }
    field = std::move(list);
    return true;
}

} // namespace tp
