// Bullet allocates and frees small blocks all the time while bodies move
// (broadphase tree nodes moving between its sets, pair bookkeeping). Those
// blocks are recycled here through free lists per size, so a steady step
// asks the system allocator for nothing. Installed before any Bullet object
// exists and never removed: blocks freed at exit must still find their list.
// New blocks of a size are cut from one run of memory in address order:
// objects made one after another (the bodies of a scene) then lie side by
// side in the order the step walks them, which a large pile feels.
#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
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
constexpr size_t kRunBytes = 64 * 1024;  // one run of blocks of a size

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

// A run of blocks of one size: the first is returned, the rest go on the
// list so that they are handed out in address order.
void* CutRun(Pools& p, size_t cls) {
    const size_t block = kHeader + cls * kStep;
    const size_t count = std::max<size_t>(1, kRunBytes / block);
    auto* run = static_cast<char*>(std::malloc(block * count));
    if (!run) return nullptr;
    std::lock_guard lock(p.mutex);
    for (size_t i = count; i-- > 1;) {
        auto* b = reinterpret_cast<FreeBlock*>(run + i * block);
        b->next = p.lists[cls];
        p.lists[cls] = b;
    }
    return run;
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
        if (!base) base = CutRun(p, cls);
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
