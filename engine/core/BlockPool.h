#pragma once
// BlockPool: equal-sized blocks for what a scene makes by the thousand and
// frees all at once on the next load (objects and their transforms). A freed
// block waits on a list for the next one made, so a reload neither walks the
// general heap nor consolidates it. Blocks come in chunks that are kept for
// the whole process (the pool is at its largest scene's size). Main thread
// only, as the objects are.
//
// Sanitizer builds hand every block to the general heap instead, so a use
// after free is still reported there.
#include <cstddef>
#include <new>

namespace engine {

template <std::size_t Size, std::size_t Align = alignof(std::max_align_t)>
class BlockPool {
public:
    static constexpr std::size_t kBlocksPerChunk = 256;

    void* Allocate() {
#if defined(__SANITIZE_ADDRESS__)
        return ::operator new(Size, std::align_val_t(Align));
#else
        if (!free_) Grow();
        Block* b = free_;
        free_ = b->next;
        return b;
#endif
    }
    void Free(void* p) noexcept {
#if defined(__SANITIZE_ADDRESS__)
        ::operator delete(p, std::align_val_t(Align));
#else
        auto* b = static_cast<Block*>(p);
        b->next = free_;
        free_ = b;
#endif
    }

    // For a class's own operator new and delete: a block for an object of
    // exactly Size, the general heap for any other size (a derived class).
    void* AllocateFor(std::size_t size) { return size == Size ? Allocate() : ::operator new(size); }
    void FreeFor(void* p, std::size_t size) noexcept {
        if (size == Size)
            Free(p);
        else
            ::operator delete(p);
    }

private:
    union Block {
        Block* next;
        alignas(Align) unsigned char bytes[Size];
    };
    void Grow() {
        // In address order on the list, so objects made one after another sit side by side.
        auto* chunk = static_cast<Block*>(::operator new(sizeof(Block) * kBlocksPerChunk, std::align_val_t(Align)));
        for (std::size_t i = kBlocksPerChunk; i-- > 0;) {
            chunk[i].next = free_;
            free_ = &chunk[i];
        }
    }
    Block* free_ = nullptr;  // every block not in use is on this list, so none is ever lost
};

// A base giving class T its own operator new and delete from one pool
// (a class derived from T, another size, goes to the general heap).
template <typename T>
class FromBlockPool {
public:
    static void* operator new(std::size_t size) { return Pool().AllocateFor(size); }
    static void operator delete(void* p, std::size_t size) noexcept { Pool().FreeFor(p, size); }

private:
    static auto& Pool() {  // sizeof(T) only once T is complete
        static constinit BlockPool<sizeof(T)> pool;
        return pool;
    }
};

}  // namespace engine
