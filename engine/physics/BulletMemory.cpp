// Bullet allocates and frees small blocks all the time while bodies move
// (broadphase tree nodes moving between its sets, pair bookkeeping). Those
// blocks are recycled here through free lists per size, so a steady step
// asks the system allocator for nothing. Installed before any Bullet object
// exists and never removed: blocks freed at exit must still find their list.
#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "engine/physics/PhysicsWorld.h"

namespace engine::detail {

namespace {

constexpr size_t kHeader = 16;  // keeps the 16-byte alignment malloc gives
constexpr size_t kStep = 32;
constexpr size_t kClasses = 32;  // blocks up to 1 KiB are recycled
constexpr uint32_t kLarge = 0xFFFFFFFFu;

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    std::mutex mutex;
    FreeBlock* lists[kClasses] = {};
};

Pools& pools() {
    static Pools* p = new Pools;  // never destroyed (see above)
    return *p;
}

void* Alloc(size_t size) {
    const size_t cls = (size + kStep - 1) / kStep;
    void* base = nullptr;
    if (cls < kClasses) {
        Pools& p = pools();
        {
            std::lock_guard lock(p.mutex);
            if (FreeBlock* b = p.lists[cls]) {
                p.lists[cls] = b->next;
                base = b;
            }
        }
        if (!base) base = std::malloc(kHeader + cls * kStep);
    } else {
        base = std::malloc(kHeader + size);
    }
    if (!base) return nullptr;
    *static_cast<uint32_t*>(base) = cls < kClasses ? uint32_t(cls) : kLarge;
    return static_cast<char*>(base) + kHeader;
}

void Free(void* ptr) {
    if (!ptr) return;
    void* base = static_cast<char*>(ptr) - kHeader;
    const uint32_t cls = *static_cast<uint32_t*>(base);
    if (cls == kLarge) {
        std::free(base);
        return;
    }
    Pools& p = pools();
    std::lock_guard lock(p.mutex);
    auto* b = static_cast<FreeBlock*>(base);
    b->next = p.lists[cls];
    p.lists[cls] = b;
}

}  // namespace

void UseBulletMemory() {
    static const bool installed = [] {
        btAlignedAllocSetCustom(&Alloc, &Free);
        return true;
    }();
    (void)installed;
}

}  // namespace engine::detail
