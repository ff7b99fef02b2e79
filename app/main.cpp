#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/FrameStatsOverlay.h"
#include "app/Game.h"

// The game counts its heap allocations for the F3 overlay (allocations per
// frame); only this executable replaces the allocator, never the tests or
// benchmarks, which have their own counting.
namespace {
std::atomic<std::uint64_t> gAllocations{0};

void* CountedAllocation(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
    return CountedAllocation(n);
}
void* operator new[](std::size_t n) {
    return CountedAllocation(n);
}
// The nothrow forms too: a library's (the GL driver's) nothrow new would
// otherwise come from the default allocator and go back through free above.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

int main(int argc, char** argv) {
    app::FrameStatsOverlay::SetAllocationCounter(&gAllocations);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "skymonkey: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("skymonkey %s\n", SKYMONKEY_VERSION);
        return 0;
    }
    return app::RunGame(parsed.options);
}
