#pragma once

#include <functional>

namespace Vorlix::Proc::Parallel {

// Runs `work(begin, end)` over bands of the rows [0, rows) on the layer's worker threads and the
// calling one, and returns once every band is done. Bands hold some 16 KiB of rows of `rowBytes`
// at least; a picture too small to split runs on the calling thread alone. The bands must not
// share output, and `work` must not throw.
void forRows(int rows, long long rowBytes, const std::function<void(int begin, int end)>& work);

// Threads a scaler may use for one picture of `pixels` pixels (1 for small ones).
int scalerThreads(long long pixels);

} // namespace Vorlix::Proc::Parallel
