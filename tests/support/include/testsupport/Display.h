#pragma once

#include <gtest/gtest.h>

namespace Klipwerk::Test {

// True when the process runs on a real display (xcb platform with an X server), so GL works.
bool hasDisplay();

} // namespace Klipwerk::Test

// Skips the current test when no display could be opened (GL and X11 tests).
#define KW_REQUIRE_DISPLAY()                                                                                \
    do {                                                                                                    \
        if (!::Klipwerk::Test::hasDisplay())                                                                \
            GTEST_SKIP() << "no X display available";                                                      \
    } while (0)
