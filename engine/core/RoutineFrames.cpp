// Recycled storage for routine frames. Freed frames are kept by size class
// (a bounded number each) and handed out again; anything larger than the
// biggest class goes straight to the heap. A size found with nothing kept
// gets a spare made with it: a routine that first runs twice at once late
// in a session (a character's walk still waiting while the next one
// starts) then finds room without the heap.
#include <mutex>
#include <new>

#include "engine/core/Routine.h"

// Under the address checker every frame gets its own block, so a use after
// a routine has ended is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define SKYMONKEY_RECYCLE_FRAMES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKYMONKEY_RECYCLE_FRAMES 0
#endif
#endif
#ifndef SKYMONKEY_RECYCLE_FRAMES
#define SKYMONKEY_RECYCLE_FRAMES 1
#endif

namespace engine {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KB
constexpr int kKeptPerClass = 32;

struct FreeBlock {
    FreeBlock* next;
};

// Plain data with static storage: usable before and after any other static's
// lifetime, and what it keeps is still reachable at exit.
struct FramePool {
    std::mutex lock;
    FreeBlock* heads[kClasses] = {};
    int counts[kClasses] = {};
};
FramePool gPool;

// 1..kClasses for recycled sizes; 0 or more for the heap.
std::size_t ClassOf(std::size_t size) {
    return SKYMONKEY_RECYCLE_FRAMES ? (size + kGranule - 1) / kGranule : 0;
}

// Keeps a free frame of class c unless the class has its fill; false then.
bool Keep(void* frame, std::size_t c) {
    std::lock_guard<std::mutex> hold(gPool.lock);
    if (gPool.counts[c - 1] >= kKeptPerClass) return false;
    auto* b = static_cast<FreeBlock*>(frame);
    b->next = gPool.heads[c - 1];
    gPool.heads[c - 1] = b;
    ++gPool.counts[c - 1];
    return true;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c == 0 || c > kClasses) return ::operator new(size);
    {
        std::lock_guard<std::mutex> hold(gPool.lock);
        if (FreeBlock* b = gPool.heads[c - 1]) {
            gPool.heads[c - 1] = b->next;
            --gPool.counts[c - 1];
            return b;
        }
    }
    if (void* spare = ::operator new(c * kGranule); !Keep(spare, c)) ::operator delete(spare);
    return ::operator new(c * kGranule);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c == 0 || c > kClasses) {
        ::operator delete(frame);
        return;
    }
    if (!Keep(frame, c)) ::operator delete(frame);
}

}  // namespace engine
