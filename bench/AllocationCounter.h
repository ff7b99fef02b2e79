#pragma once
// Counts heap allocations made by this program between Begin() and End(),
// through replaced malloc/calloc/realloc/aligned allocations (operator new
// ends up in malloc too). Records where the first few came from so a report
// can name the site instead of just a number.
#include <cstddef>
#include <string>

namespace bench {

struct AllocationReport {
    size_t count = 0;
    size_t bytes = 0;
    // The commonest sites among the first recorded allocations, one a line
    // with its count, innermost engine frame first.
    std::string sites;
};

void BeginCountingAllocations();
// Allocations counted since Begin, while counting.
size_t AllocationsSoFar();
AllocationReport EndCountingAllocations();

}  // namespace bench
