// Reading the fields of a saved record's JSON without exceptions.
//
// Each reader leaves the field alone when its key is missing (the record keeps its initial value) and
// fails, with a message, when the key holds the wrong type or a number outside 32 bits. Writers use
// ordered_json so the keys come out in the record's field order.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tp {

class RecordJson {
  public:
    using Json = nlohmann::ordered_json;

    /// The text parsed as one JSON object, or nullopt with `error` set.
    static std::optional<Json> ParseObject(std::string_view text, std::string& error);
    /// True when the object holds at least one of `keys`: `{}`, or another record's fields, is no record of
    /// this kind, although every one of its keys may be missing on its own.
    static bool HoldsAnyOf(const Json& obj, std::initializer_list<const char*> keys, std::string& error);
    static bool ReadInt(const Json& obj, const char* key, std::int32_t& field, std::string& error);
    static bool ReadBool(const Json& obj, const char* key, bool& field, std::string& error);
    /// A text of at most `limit` bytes.
    static bool ReadString(const Json& obj, const char* key, std::string& field, std::size_t limit,
                           std::string& error);
    static bool ReadIntList(const Json& obj, const char* key, std::vector<std::int32_t>& field,
                            std::string& error);
};

} // namespace tp
