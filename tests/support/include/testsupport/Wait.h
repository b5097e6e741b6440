#pragma once

#include <QTest>

#include <gtest/gtest.h>

// Qt's QTRY_* macros report a timeout to QTest's own result log, which a gtest run never reads, and
// then return from the test: the test passes. These wait the same way and let gtest judge.
#define KW_TRY_VERIFY(condition) EXPECT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, 5000)) << #condition

#define KW_TRY_COMPARE(actual, expected)                                                                   \
    do {                                                                                                   \
        static_cast<void>(QTest::qWaitFor([&] { return (actual) == (expected); }, 5000));                 \
        EXPECT_EQ(actual, expected);                                                                       \
    } while (0)
