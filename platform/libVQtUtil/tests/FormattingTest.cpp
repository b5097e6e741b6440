#include <QObject>
#include <QValidator>

#include <gtest/gtest.h>

#include "libVQtUtil/Formatting.h"
#include "libVQtUtil/PathOperations.h"

using namespace Vorlix::Util;

TEST(FormatFileSize, PicksTheUnitAndDecimalsAsAsked)
{
    struct Case
    {
        unsigned long long bytes;
        int precision, unit, kilo;
        const char* text;
    };
    const Case cases[] = {
        {0, -1, AutoUnit, 1000, "0 B"},
        {999, -1, AutoUnit, 1000, "999 B"},
        {1000, -1, AutoUnit, 1000, "1 KB"},
        {1234567, -1, AutoUnit, 1000, "1.23 MB"},
        {12345678, -1, AutoUnit, 1000, "12.3 MB"},
        {123456789, -1, AutoUnit, 1000, "123 MB"},
        {1500000, 1, AutoUnit, 1000, "1.5 MB"},
        {1500000, 0, AutoUnit, 1000, "2 MB"},
        {1048576, -1, AutoUnit, 1024, "1 MiB"},
        {1500000, 2, KiloByteUnit, 1000, "1500.00 KB"},
        {1500, 1, ByteUnit, 1000, "1500 B"},
        {5000000000000000ull, -1, AutoUnit, 1000, "5000 TB"},
        {2000, -1, 42, 7, "2 KB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFileSize(c.bytes, c.precision, c.unit, c.kilo).toStdString(), c.text) << c.bytes;
}

TEST(FilenameValidator, RefusesWhatAFileNameCannotHoldAndIsOnePerOwner)
{
    QObject owner;
    QValidator* validator = GetFilenameValidator(&owner);
    ASSERT_NE(validator, nullptr);
    EXPECT_EQ(GetFilenameValidator(&owner), validator);
    EXPECT_NE(GetFilenameValidator(nullptr), nullptr);
    struct Case
    {
        QString name;
        QValidator::State state;
    };
    const Case cases[] = {
        {"clip.mp4", QValidator::Acceptable},
        {"   ", QValidator::Acceptable},
        {"a:b*c?<>|\"", QValidator::Acceptable},
        {"", QValidator::Intermediate},
        {"dir/clip", QValidator::Invalid},
        {QString("a") + QChar(0) + "b", QValidator::Invalid},
    };
    for (Case c : cases) {
        int position = 0;
        EXPECT_EQ(validator->validate(c.name, position), c.state) << c.name.toStdString();
    }
}
