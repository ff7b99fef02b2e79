/*
 * Counts the heap allocations of one thread by defining the C allocation functions itself and
 * forwarding them to glibc's internal ones. While counting is on, each request from that thread
 * adds to the totals, and the first ones also leave a call stack and the current tag in fixed
 * arrays. Symbol names are looked up only after counting has ended, when the stacks are grouped by
 * tag and by the place they came from. A measurement runs from BeginCountingAllocations to
 * EndCountingAllocations, with tags changed in between.
 */
#include "bench/AllocationCounter.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>
#include <string>
#include <thread>

extern "C" {
// glibc's own entry points. The hooks below have to call these, since calling malloc from the
// malloc defined here would recurse without end.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

// Fixed arrays, because storage that grows would itself allocate inside the hook.
constexpr int kSites = 2048;
constexpr int kDepth = 24;

std::atomic<bool> gCounting{false};
std::atomic<size_t> gCount{0}, gBytes{0};
std::thread::id gThread;  // only the thread that runs the frame is counted
// Set while a stack is being taken, so an allocation made by backtrace itself is neither counted
// nor allowed to recurse.
thread_local bool tInHook = false;
void* gStacks[kSites][kDepth];
int gDepths[kSites];
int gTags[kSites];
int gTag = 0;

void Note(size_t n) {
    if (!gCounting.load(std::memory_order_relaxed) || tInHook || std::this_thread::get_id() != gThread) return;
    // The old count is this allocation's slot. Past the last slot only the totals grow: of 3000
    // allocations, 2048 have a stack.
    const size_t i = gCount.fetch_add(1, std::memory_order_relaxed);
    gBytes.fetch_add(n, std::memory_order_relaxed);
    if (i < size_t(kSites)) {
        tInHook = true;
        gTags[i] = gTag;
        gDepths[i] = backtrace(gStacks[i], kDepth);
        tInHook = false;
    }
}

std::string Demangle(const char* sym) {
    // "path(mangled+0x12) [0x...]"
    std::string s(sym);
    const auto open = s.find('('), plus = s.find('+', open == std::string::npos ? 0 : open);
    // A frame without a symbol name, such as "libc.so.6(+0x1f)", is returned whole. FramesOf then
    // cuts it at the bracket, leaving the library path that SiteOf looks for.
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return s;
    const std::string mangled = s.substr(open + 1, plus - open - 1);
    int status = 0;
    char* d = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : mangled;
    // The demangler allocates its result with malloc, so it is released here; free accepts the
    // null of a failed call.
    std::free(d);
    return out;
}

bool Ours(const std::string& f) {
    return f.find("engine::") != std::string::npos || f.find("game::") != std::string::npos ||
           f.find("scenes::") != std::string::npos;
}

std::vector<std::string> FramesOf(void* const* stack, int depth) {
    std::vector<std::string> frames;
    char** syms = backtrace_symbols(stack, depth);
    if (!syms) return frames;
    // Starts at 2 because the stack begins with the counter's own frames, Note and the hook that
    // called it.
    for (int i = 2; i < depth; ++i) {
        const std::string f = Demangle(syms[i]);
        frames.push_back(f.substr(0, f.find('(')));
    }
    std::free(syms);
    return frames;
}

// From the first frame that is ours (engine, game, scenes) outwards, with the
// library frame it called into when that was not the allocator itself.
std::string SiteOf(const std::vector<std::string>& frames) {
    if (frames.empty()) return "?";
    size_t first = 0;
    while (first < frames.size() && !Ours(frames[first])) ++first;
    if (first == frames.size()) return "(outside the engine)";
    std::string chain;
    const size_t from = first > 0 && frames[first - 1].find("libc.so") == std::string::npos &&
                                frames[first - 1].find("operator new") == std::string::npos
                            ? first - 1
                            : first;
    // With first at 2 and from at 1 this joins frames 1 to 4: the library frame and up to three
    // from ours outwards.
    for (size_t i = from; i < frames.size() && i < first + 3; ++i) {
        if (!chain.empty()) chain += " <- ";
        chain += frames[i];
    }
    return chain;
}

std::string Commonest(const std::map<std::string, int>& bySite, size_t most) {
    std::vector<std::pair<int, std::string>> sorted;
    for (auto& [site, n] : bySite) sorted.emplace_back(n, site);
    // Sorting through reverse iterators puts the highest count first.
    std::sort(sorted.rbegin(), sorted.rend());
    std::string out;
    for (size_t i = 0; i < sorted.size() && i < most; ++i)
        out += "  " + std::to_string(sorted[i].first) + "x " + sorted[i].second + "\n";
    return out;
}

}  // namespace

extern "C" {
void* malloc(size_t n) {
    Note(n);
    return __libc_malloc(n);
}
void* calloc(size_t a, size_t b) {
    Note(a * b);
    return __libc_calloc(a, b);
}
void* realloc(void* p, size_t n) {
    // Adds the whole new size, not the growth: going from 100 to 150 bytes counts 150.
    Note(n);
    return __libc_realloc(p, n);
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(size_t al, size_t n) {
    Note(n);
    return __libc_memalign(al, n);
}
void* aligned_alloc(size_t al, size_t n) {
    Note(n);
    return __libc_memalign(al, n);
}
int posix_memalign(void** out, size_t al, size_t n) {
    Note(n);
    *out = __libc_memalign(al, n);
    return *out ? 0 : 12;  // ENOMEM
}
}

namespace bench {

// Must be called on the thread to be measured, as its id is taken here. Counting is switched on
// last, after the totals are reset.
void BeginCountingAllocations() {
    // backtrace() loads libgcc on first use; do it before counting starts.
    void* warm[2];
    backtrace(warm, 2);
    gThread = std::this_thread::get_id();
    gCount = 0;
    gBytes = 0;
    gTag = 0;
    gCounting = true;
}

// Applies to allocations from now on. The tag is a plain int that the hook reads, so set it from
// the counted thread.
void TagAllocations(int tag) {
    gTag = tag;
}

size_t AllocationsSoFar() {
    return gCount.load(std::memory_order_relaxed);
}

AllocationReport EndCountingAllocations(const std::vector<std::string_view>& marked) {
    // Switched off first, so that building the report does not count its own allocations.
    gCounting = false;
    AllocationReport r;
    r.count = gCount;
    r.bytes = gBytes;
    const int recorded = int(std::min<size_t>(r.count, kSites));
    r.allRecorded = size_t(recorded) == r.count;
    // Per tag: its entry of the report, and where its unmarked ones came from.
    struct Gathered {
        AllocationReport::Tagged tagged;
        std::map<std::string, int> unmarkedSites;
    };
    std::map<int, Gathered> byTag;
    for (int i = 0; i < recorded; ++i) {
        const std::vector<std::string> frames = FramesOf(gStacks[i], gDepths[i]);
        const auto [at, fresh] = byTag.try_emplace(gTags[i]);
        Gathered& g = at->second;
        if (fresh) g.tagged.tag = gTags[i];
        ++g.tagged.count;
        // An allocation is marked when any frame of its stack contains any of the given texts.
        // Only the unmarked ones are listed by site.
        const bool isMarked = std::any_of(frames.begin(), frames.end(), [&](const std::string& f) {
            return std::any_of(marked.begin(), marked.end(),
                               [&](std::string_view m) { return f.find(m) != std::string::npos; });
        });
        if (isMarked)
            ++g.tagged.marked;
        else
            ++g.unmarkedSites[SiteOf(frames)];
    }
    for (auto& [tag, g] : byTag) {
        g.tagged.sites = Commonest(g.unmarkedSites, 4);
        r.tagged.push_back(std::move(g.tagged));
    }
    return r;
}

}  // namespace bench
