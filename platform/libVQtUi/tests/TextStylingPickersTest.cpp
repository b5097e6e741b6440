#include "libVQtUi/AdvancedColorPicker.h"
#include "libVQtUi/FontStylePicker.h"
#include "libVQtUi/LineWidthComboBox.h"
#include "libVQtUi/SeparatorDelegate.h"
#include "libVQtUi/TextAlignPicker.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include <gtest/gtest.h>

using namespace Vorlix::Gui;

namespace {

// Rows of the column `x` of `image` that have `colour`.
int rowsOf(QImage const& image, int x, QColor const& colour)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        rows += QColor(image.pixel(x, y)).rgb() == colour.rgb() ? 1 : 0;
    return rows;
}

// Answers the next colour dialog: takes `colour` (accept) or closes it (no colour); tells what alpha it
// offered.
void answerDialog(QColor const& colour, bool* offeredAlpha)
{
    QTimer::singleShot(0, [colour, offeredAlpha] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        *offeredAlpha = dialog->testOption(QColorDialog::ShowAlphaChannel);
        if (colour.isValid()) {
            dialog->setCurrentColor(colour);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

TEST(AdvancedColorPicker, TakesTheDialogsColourWithAlphaUnlessOpacityIsNotAdjustable)
{
    struct Case
    {
        char const* name;
        QVariant opacityProperty;
        QColor answer; // invalid: cancelled
        bool offersAlpha;
        QColor taken; // invalid: nothing emitted
    };
    QColor const seeThrough(200, 40, 10, 128);
    Case const cases[] = {
        {"no property", QVariant(), seeThrough, true, seeThrough},
        {"adjustable", true, seeThrough, true, seeThrough},
        {"not adjustable", false, seeThrough, false, QColor(200, 40, 10)},
        {"cancelled", QVariant(), QColor(), true, QColor()},
        {"the shown colour", QVariant(), QColor(Qt::green), true, QColor()},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        AdvancedColorPicker picker;
        if (c.opacityProperty.isValid())
            picker.setProperty("opacityAdjustmentAvailable", c.opacityProperty);
        QSignalSpy changed(&picker, &AdvancedColorPicker::changedColor);
        picker.setColor(Qt::green);
        EXPECT_EQ(changed.count(), 0);

        bool offeredAlpha = false;
        answerDialog(c.answer, &offeredAlpha);
        QTest::mouseClick(&picker, Qt::LeftButton);

        EXPECT_EQ(offeredAlpha, c.offersAlpha);
        if (c.taken.isValid()) {
            ASSERT_EQ(changed.count(), 1);
            EXPECT_EQ(changed.at(0).at(0).value<QColor>(), c.taken);
            EXPECT_EQ(picker.color(), c.taken);
        } else {
            EXPECT_EQ(changed.count(), 0);
            EXPECT_EQ(picker.color(), QColor(Qt::green));
        }
    }
}

TEST(AdvancedColorPicker, ShowsItsColour)
{
    AdvancedColorPicker picker;
    picker.resize(40, 24);
    picker.setColor(QColor(20, 120, 220));
    QImage const shown = picker.grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(20, 12)), QColor(20, 120, 220));
}

TEST(LineWidthComboBox, DrawsTheWidthOfItsEntriesUserData)
{
    LineWidthComboBox combo;
    combo.resize(90, 28);
    for (int width = 0; width <= 4; ++width)
        combo.addItem(QString(), width);
    QColor const ink = combo.palette().color(QPalette::Active, QPalette::ButtonText);
    QColor const text = combo.palette().color(QPalette::Text);
    for (int width : {0, 1, 3, 4}) {
        SCOPED_TRACE(width);
        combo.setCurrentIndex(width);
        EXPECT_EQ(combo.currentWidth(), width);
        EXPECT_EQ(rowsOf(combo.grab().toImage(), 30, ink), width);

        // The popup's entries, as its delegate draws them.
        QImage entry(60, 20, QImage::Format_RGB32);
        entry.fill(Qt::white);
        QPainter painter(&entry);
        QStyleOptionViewItem option;
        option.rect = entry.rect();
        option.palette = combo.palette();
        option.state = QStyle::State_Enabled;
        combo.itemDelegate()->paint(&painter, option, combo.model()->index(width, 0));
        painter.end();
        EXPECT_EQ(rowsOf(entry, 30, text), width);
    }
    EXPECT_TRUE(combo.setCurrentWidth(2));
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_FALSE(combo.setCurrentWidth(7));
    EXPECT_EQ(combo.currentIndex(), 2);
}

TEST(FontStylePicker, ShowsAFontsStyleAndAppliesItsOwn)
{
    struct Case
    {
        char const* toggle;
        std::function<bool(QFont const&)> styled;
    };
    Case const cases[] = {
        {"bold", [](QFont const& f) { return f.bold(); }},
        {"italic", [](QFont const& f) { return f.italic(); }},
        {"underline", [](QFont const& f) { return f.underline(); }},
    };
    QFont base(QStringLiteral("DejaVu Serif"), 17);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.toggle);
        FontStylePicker picker;
        QSignalSpy changed(&picker, &FontStylePicker::styleChanged);
        auto* toggle = picker.findChild<QToolButton*>(QLatin1String(c.toggle));
        ASSERT_NE(toggle, nullptr);

        QFont shown(base);
        shown.setBold(true);
        shown.setItalic(true);
        shown.setUnderline(true);
        picker.setFont(shown);
        EXPECT_TRUE(c.styled(picker.apply(base)));
        EXPECT_EQ(changed.count(), 0);

        toggle->click();
        EXPECT_EQ(changed.count(), 1);
        QFont const applied = picker.apply(shown);
        EXPECT_FALSE(c.styled(applied));
        EXPECT_EQ(applied.family(), base.family());
        EXPECT_EQ(applied.pointSize(), 17);
        // The other two toggles stay on.
        int on = int(applied.bold()) + int(applied.italic()) + int(applied.underline());
        EXPECT_EQ(on, 2);
    }
}

TEST(TextAlignPicker, ShowsTheHorizontalPartOfAnAlignment)
{
    struct Case
    {
        Qt::Alignment given;
        Qt::Alignment shown;
        char const* checked;
    };
    Case const cases[] = {
        {Qt::AlignLeft, Qt::AlignLeft, "alignLeft"},
        {Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignHCenter, "alignCenter"},
        {Qt::AlignRight | Qt::AlignAbsolute, Qt::AlignRight, "alignRight"},
        {Qt::AlignTrailing, Qt::AlignRight, "alignRight"},
        {Qt::AlignJustify, Qt::AlignJustify, "alignJustify"},
        {Qt::Alignment(), Qt::AlignLeft, "alignLeft"},
        {Qt::AlignTop, Qt::AlignLeft, "alignLeft"},
    };
    TextAlignPicker picker;
    QSignalSpy changed(&picker, &TextAlignPicker::alignmentChanged);
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.given));
        picker.setAlignment(c.given);
        EXPECT_EQ(picker.alignment(), c.shown);
        EXPECT_TRUE(picker.findChild<QToolButton*>(QLatin1String(c.checked))->isChecked());
    }
    EXPECT_EQ(changed.count(), 0);
}

TEST(TextAlignPicker, ReportsTheUsersChoiceOnce)
{
    TextAlignPicker picker;
    picker.setAlignment(Qt::AlignLeft);
    QSignalSpy changed(&picker, &TextAlignPicker::alignmentChanged);
    picker.findChild<QToolButton*>(QStringLiteral("alignCenter"))->click();
    picker.findChild<QToolButton*>(QStringLiteral("alignCenter"))->click();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<Qt::Alignment>(), Qt::AlignHCenter);
    EXPECT_EQ(picker.alignment(), Qt::AlignHCenter);
    EXPECT_FALSE(picker.findChild<QToolButton*>(QStringLiteral("alignLeft"))->isChecked());
}

TEST(SeparatorDelegate, DrawsTheSeparatorAsALineThatCannotBeChosen)
{
    QComboBox combo;
    combo.setItemDelegate(new SeparatorDelegate(&combo));
    combo.addItems({QStringLiteral("Added")});
    combo.insertSeparator(combo.count());
    combo.addItems({QStringLiteral("System one"), QStringLiteral("System two")});
    QModelIndex const separator = combo.model()->index(1, 0);
    ASSERT_TRUE(SeparatorDelegate::isSeparator(separator));
    EXPECT_FALSE(SeparatorDelegate::isSeparator(combo.model()->index(0, 0)));
    EXPECT_FALSE(combo.model()->flags(separator) & (Qt::ItemIsSelectable | Qt::ItemIsEnabled));

    // The keyboard steps over it.
    combo.setCurrentIndex(0);
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.currentIndex(), 2);

    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 80, 5);
    option.palette = combo.palette();
    option.state = QStyle::State_Enabled;
    EXPECT_LT(combo.itemDelegate()->sizeHint(option, separator).height(),
        combo.itemDelegate()->sizeHint(option, combo.model()->index(0, 0)).height());
    QImage line(80, 5, QImage::Format_RGB32);
    line.fill(Qt::white);
    QPainter painter(&line);
    combo.itemDelegate()->paint(&painter, option, separator);
    painter.end();
    EXPECT_EQ(rowsOf(line, 40, combo.palette().color(QPalette::Mid)), 1);
}

} // namespace
