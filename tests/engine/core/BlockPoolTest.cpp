// The pool behind objects and transforms: every block is its own, aligned,
// and a freed block is the next one handed out again.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "engine/core/BlockPool.h"

using namespace engine;

namespace {

TEST(BlockPoolTest, BlocksAreDistinctAlignedAndReusedAcrossChunks) {
    constexpr std::size_t kSize = 40;  // not a multiple of the alignment
    constexpr std::size_t kChunk = BlockPool<kSize>::kBlocksPerChunk;
    for (std::size_t count : {std::size_t(1), kChunk, kChunk + 1, 3 * kChunk + 7}) {
        BlockPool<kSize> pool;
        std::vector<unsigned char*> blocks;
        for (std::size_t i = 0; i < count; ++i) {
            auto* b = static_cast<unsigned char*>(pool.Allocate());
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(std::max_align_t), 0u) << count;
            std::memset(b, int(i & 0xFF), kSize);  // all of it is ours
            blocks.push_back(b);
        }
        // No block overlaps another: each still holds what was written into it.
        for (std::size_t i = 0; i < count; ++i)
            for (std::size_t k = 0; k < kSize; ++k) ASSERT_EQ(blocks[i][k], (i & 0xFF)) << count << " block " << i;
        const std::set<unsigned char*> first(blocks.begin(), blocks.end());
        EXPECT_EQ(first.size(), count);
        for (auto* b : blocks) pool.Free(b);
#if !defined(__SANITIZE_ADDRESS__)  // sanitizer builds take every block from the heap
        // Made again after a free, the same blocks come back (no new chunk).
        std::set<unsigned char*> again;
        for (std::size_t i = 0; i < count; ++i) again.insert(static_cast<unsigned char*>(pool.Allocate()));
        EXPECT_EQ(again, first) << count;
        for (auto* b : again) pool.Free(b);
#endif
    }
}

}  // namespace
