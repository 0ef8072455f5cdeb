#include "engine/object/Object.hpp"

#include <vector>

namespace tp {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

// Process-wide so that ids stay unique across engines (tests make many).
struct Table {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;
};

Table& table() {
    // Never destroyed: handles held by other statics (the installed ad network) are still resolved at exit.
    static Table* t = new Table;
    return *t;
}

} // namespace

Object::Object() {
    Table& t = table();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = std::uint32_t(t.slots.size());
        t.slots.push_back({});
    }
    Slot& s = t.slots[index];
    s.object = this;
    ++s.generation; // never 0 for a live object
    id_ = {index, s.generation};
}

Object::~Object() {
    Table& t = table();
    Slot& s = t.slots[id_.index];
    s.object = nullptr;
    t.free.push_back(id_.index);
}

Object* Object::Resolve(ObjectId id) {
    if (!id) return nullptr;
    Table& t = table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

} // namespace tp
