#include "TimerItem/TimerItem.h"

#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

TimerItem::Settings settingsOf(int startTime, QString const& format, QColor const& colour, bool reverse)
{
    TimerItem::Settings settings;
    settings.startTime = startTime;
    settings.format = format;
    settings.backgroundColor = colour;
    settings.reverse = reverse;
    return settings;
}

void expectSettings(TimerItem::Settings const& actual, TimerItem::Settings const& expected)
{
    EXPECT_EQ(actual.startTime, expected.startTime);
    EXPECT_EQ(actual.format.toStdString(), expected.format.toStdString());
    EXPECT_EQ(actual.backgroundColor.rgba(), expected.backgroundColor.rgba());
    EXPECT_EQ(actual.reverse, expected.reverse);
}

// Settings a reader starts from that no test writes.
TimerItem::Settings const untouched = settingsOf(123, "untouched", QColor(1, 2, 3, 4), true);

TEST(TimerSettings, WhatATimerItemStoresReadsBackUnchanged)
{
    struct Case
    {
        char const* what;
        TimerItem::Settings settings;
    };
    Case const cases[] = {
        {"defaults", TimerItem::Settings()},
        {"counting down from -5 s", settingsOf(-5000, "mm:ss", Qt::black, true)},
        {"half-transparent background", settingsOf(90000, "hh:mm:ss:zzz", QColor(10, 20, 30, 128), false)},
        {"place markers in the format", settingsOf(1, "%1 %2 %3 %4", QColor(255, 255, 255, 0), true)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument document;
        document.setHtml("<p>12:34</p>");
        TimerItem item(QSizeF(300, 100), &document);
        item.setSettings(c.settings);

        TimerItem::Settings read = untouched;
        EXPECT_TRUE(read.parse(item.toHtmlEx()));
        expectSettings(read, c.settings);
    }
}

TEST(TimerSettings, ReadsStoredTextsAsTheyAreWritten)
{
    struct Case
    {
        char const* what;
        QString text;
        TimerItem::Settings settings;
    };
    Case const cases[] = {
        {"a comment after a title",
            "<html><body>x</body></html><!-- start-time:42; format:mm:ss; background-color:2164195328; reverse:7; -->",
            settingsOf(42, "mm:ss", QColor(255, 0, 0, 128), true)},
        {"an old format with a semicolon loses its tail and shifts the fields",
            "<!-- start-time:7; format:a;b; background-color:4278190080; reverse:1; -->",
            settingsOf(7, "a", QColor::fromRgba(0), false)},
        {"numbers that do not read are 0", "<!-- start-time:soon; format:ss; background-color:red; reverse:yes; -->",
            settingsOf(0, "ss", QColor::fromRgba(0), false)},
        {"exactly four fields, the last running into the comment's end",
            "<!-- start-time:5; format:ss; background-color:4278190080; reverse:1 -->",
            settingsOf(5, "ss", Qt::black, false)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        TimerItem::Settings read = untouched;
        EXPECT_TRUE(read.parse(c.text));
        expectSettings(read, c.settings);
    }
}

TEST(TimerSettings, TextWithoutAWholeCommentLeavesTheSettingsAlone)
{
    QString const texts[] = {
        "",
        "<p>12:34</p>",
        "<!-- start-time:5; format:ss -->",
        "<!-- start-time:5; format:ss; background-color:4278190080 -->",
        "<!-- start-time:5; format:ss; background-color:4278190080; reverse:1; ",
        "<!-- Start-Time:5; format:ss; background-color:4278190080; reverse:1; -->",
        "--> <!-- start-time:5; format:ss; background-color:4278190080; reverse:1; ",
    };
    for (QString const& text : texts) {
        SCOPED_TRACE(text.toStdString());
        TimerItem::Settings read = untouched;
        EXPECT_FALSE(read.parse(text));
        expectSettings(read, untouched);
    }
}

} // namespace
