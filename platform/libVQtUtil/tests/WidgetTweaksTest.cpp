#include "libVQtUtil/WidgetTweaks.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The style sheet's rules that select on the property take effect as soon as the property is set, and stop when
// it changes again.
TEST(WidgetTweaks, ApplyingAStyleSetsThePropertyAndRestylesTheWidgetAtOnce)
{
    QString const sheet = qApp->styleSheet();
    qApp->setStyleSheet(QStringLiteral("QPushButton { color: #000000; }"
                                       "QPushButton[styleHint=\"activeButton\"] { color: #ff0000; }"
                                       "QPushButton[styleHint=\"normal\"] { color: #0000ff; }"));
    {
        QPushButton button(QStringLiteral("Export"));
        button.ensurePolished();
        ASSERT_EQ(button.palette().color(QPalette::ButtonText), QColor(0, 0, 0));
        struct Case
        {
            char const* value;
            QColor colour;
        } const cases[] = {
            {"activeButton", QColor(0xff, 0, 0)},
            {"normal", QColor(0, 0, 0xff)},
            {"activeButton", QColor(0xff, 0, 0)},
            {"", QColor(0, 0, 0)},
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(c.value);
            Vorlix::Util::ApplyWidgetStyle(&button, QString::fromLatin1(c.value), "styleHint");
            EXPECT_EQ(button.property("styleHint").toString(), QString::fromLatin1(c.value));
            EXPECT_EQ(button.palette().color(QPalette::ButtonText), c.colour);
        }
        Vorlix::Util::ApplyWidgetStyle(nullptr, QStringLiteral("normal"), "styleHint"); // no widget: nothing
    }
    qApp->setStyleSheet(sheet);
}

} // namespace
