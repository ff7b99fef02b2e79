#pragma once
// Small statistics the benchmarks share.
#include <algorithm>
#include <vector>

namespace bench {

// The middle value (the upper one of an even count); 0 for none. A run that
// another program's burst slowed does not move it.
inline double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace bench
