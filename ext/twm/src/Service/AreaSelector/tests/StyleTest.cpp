#include "Service/AreaSelector/UI/DesktopAreaSelectorStyle.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

using Vorlix::TW::Service::AreaSelector::DesktopAreaSelectorStyle;

struct PropertyCase
{
    const char* name;
    QVariant defaultValue;
};

const PropertyCase kDefaults[] = {
    {"backgroundColor", QColor(0, 0, 0, 90)},
    {"defaultBorderColor", QColor("#fbb84b")},
    {"defaultBorderWidth", 4},
    {"borderMargin", 2},
    {"blinkingTimeout", 1000},
    {"firstBlinkingColor", QColor(Qt::red)},
    {"secondBlinkingColor", QColor(Qt::lightGray)},
    {"blinkingBorderWidth", 1},
    {"magnifierColor", QColor(180, 180, 180, 120)},
    {"magnifierBorderColor", QColor(50, 57, 73, 255)},
    {"magnifierBorderWidth", 2},
};

TEST(AreaSelectorStyle, DefaultsAreReadableAsProperties)
{
    DesktopAreaSelectorStyle style;
    EXPECT_EQ(style.objectName(), "desktopAreaSelectorStyle");
    for (PropertyCase const& c : kDefaults) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(style.property(c.name), c.defaultValue);
    }
    EXPECT_EQ(style.GetBackgroundColor().alpha(), 90);
}

TEST(AreaSelectorStyle, NegativeWidthsAndTimeoutBecomeZero)
{
    DesktopAreaSelectorStyle style;
    const struct
    {
        const char* name;
        int expected;
    } cases[] = {
        {"defaultBorderWidth", 0},
        {"blinkingTimeout", 0},
        {"blinkingBorderWidth", 0},
        {"magnifierBorderWidth", 0},
        {"borderMargin", -5},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(style.setProperty(c.name, -5));
        EXPECT_EQ(style.property(c.name).toInt(), c.expected);
    }
    style.SetBlinkingTimeout(250);
    EXPECT_EQ(style.GetBlinkingTimeout(), 250);
}

TEST(AreaSelectorStyle, TakesValuesFromTheApplicationStyleSheet)
{
    qApp->setStyleSheet("#desktopAreaSelectorStyle { qproperty-blinkingTimeout: 250; "
                        "qproperty-defaultBorderColor: #102030; qproperty-magnifierBorderWidth: -3; }");
    DesktopAreaSelectorStyle style;
    qApp->setStyleSheet(QString());
    EXPECT_EQ(style.GetBlinkingTimeout(), 250);
    EXPECT_EQ(style.GetDefaultBorderColor(), QColor("#102030"));
    EXPECT_EQ(style.GetMagnifierBorderWidth(), 0);
    EXPECT_EQ(style.GetDefaultBorderWidth(), 4);
}

} // namespace
