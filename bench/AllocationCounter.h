#pragma once
// Counts heap allocations made by this program between Begin() and End(),
// through replaced malloc/calloc/realloc/aligned allocations (operator new
// ends up in malloc too). Records where the first few came from so a report
// can name the site instead of just a number.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

struct AllocationReport {
    size_t count = 0;
    size_t bytes = 0;
    // The recorded allocations by the tag they were made under (a frame),
    // in tag order: how many, and how many of those were made on a call
    // chain that names one of the `marked` functions given to End.
    struct Tagged {
        int tag = 0;
        size_t count = 0, marked = 0;
        // The commonest sites of the unmarked ones, one a line with its
        // count, innermost engine frame first.
        std::string sites;
    };
    std::vector<Tagged> tagged;
    bool allRecorded = true;  // false: only the first ones were
};

void BeginCountingAllocations();
// Later allocations are recorded under this tag (a frame number).
void TagAllocations(int tag);
// Allocations counted since Begin, while counting.
size_t AllocationsSoFar();
AllocationReport EndCountingAllocations(const std::vector<std::string_view>& marked = {});

}  // namespace bench
