#pragma once
// Small statistics the benchmarks share.
#include <algorithm>
#include <ctime>
#include <vector>

namespace bench {

// The middle value (the upper one of an even count); 0 for none. A run that
// another program's burst slowed does not move it.
inline double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The calling thread's own CPU time: other programs taking the core do not count.
inline double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

}  // namespace bench
