#include "libVQtUtil/StyledPalette.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// The style sheet's colours become the application palette; disabled text stays apart from enabled text.
TEST(StyledPalette, StyleSheetColoursBecomeThePaletteAndDisabledTextIsDimmed)
{
    QPalette const before = QApplication::palette();
    QString const sheet = qApp->styleSheet();
    {
        Vorlix::Util::StyledPalette palette;
        qApp->setStyleSheet(QStringLiteral("Vorlix--Util--StyledPalette { qproperty-window: #202020; "
                                           "qproperty-windowText: #e0e0e0; qproperty-base: #101010; "
                                           "qproperty-text: #f0f0f0; qproperty-button: #303030; "
                                           "qproperty-buttonText: #d0d0d0; }"));
        palette.ensurePolished();
        QPalette const now = QApplication::palette();
        struct Row
        {
            QPalette::ColorRole text;
            QColor enabled;
            QColor dimmed;
        };
        for (Row const& row : {Row {QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0), QColor(0x80, 0x80, 0x80)},
                 Row {QPalette::Text, QColor(0xf0, 0xf0, 0xf0), QColor(0x80, 0x80, 0x80)},
                 Row {QPalette::ButtonText, QColor(0xd0, 0xd0, 0xd0), QColor(0x80, 0x80, 0x80)}}) {
            EXPECT_EQ(now.color(QPalette::Active, row.text), row.enabled) << row.text;
            EXPECT_EQ(now.color(QPalette::Inactive, row.text), row.enabled) << row.text;
            EXPECT_EQ(now.color(QPalette::Disabled, row.text), row.dimmed) << row.text;
        }
        EXPECT_EQ(now.color(QPalette::Window), QColor(0x20, 0x20, 0x20));
    }
    qApp->setStyleSheet(sheet);
    QApplication::setPalette(before);
}

} // namespace
