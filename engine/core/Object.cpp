/*
 * Hands out table slots to objects as they are built, takes them back as they die, and resolves a
 * slot and generation pair to a pointer or null.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {
struct Entry {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct HandleTable {
    std::vector<Entry> entries{Entry{}};  // slot 0 means "no object"
    std::vector<uint32_t> freeSlots;
};
HandleTable& Table() {
    static HandleTable t;
    return t;
}
}  // namespace

Object::Object() {
    auto& t = Table();
    if (!t.freeSlots.empty()) {
        // The slot freed last is reused first, with the generation its last owner's destructor
        // left.
        slot_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.entries.size());
        t.entries.push_back({});
    }
    t.entries[slot_].object = this;
    generation_ = t.entries[slot_].generation;
}

Object::~Object() {
    auto& t = Table();
    auto& e = t.entries[slot_];
    e.object = nullptr;
    // Handles taken at generation 1 stop matching once this makes it 2.
    ++e.generation;
    t.freeSlots.push_back(slot_);
}

namespace detail {
Object* ResolveHandle(uint32_t slot, uint32_t generation) {
    auto& t = Table();
    if (slot >= t.entries.size()) return nullptr;
    const auto& e = t.entries[slot];
    return e.generation == generation ? e.object : nullptr;
}
}  // namespace detail

}  // namespace engine
