#pragma once

// The wall clock of this test process can be moved: the real time plus a shift, for every caller of the C library's
// clock functions (Qt's dates and times included). The monotonic clock is left as it is.
namespace KwTest {

void setWallClockShiftMs(long long shift);

} // namespace KwTest
