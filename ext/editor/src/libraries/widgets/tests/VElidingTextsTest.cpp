#include "VComboBox.h"
#include "VLabel.h"
#include "VLineEdit.h"
#include "WheelEvents.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

const QChar kLre(0x202A);
const QChar kPdf(0x202C);
const QString kLong = QStringLiteral("A rather long text that cannot possibly fit into a narrow label");

QString bare(const QString& text)
{
    return QString(text).remove(kLre).remove(kPdf);
}

TEST(VLabel, ShowsItsClassNameUntilATextIsSet)
{
    VLabel label(nullptr);
    EXPECT_EQ(label.text(), QString("VLabel"));
    EXPECT_EQ(label.originalText(), QString("VLabel"));
    EXPECT_EQ(VLabel::CLICKABLE, std::string("clickable"));
}

TEST(VLabel, StoresTheTextInALeftToRightEmbedding)
{
    VLabel label(nullptr);
    label.resize(1000, 20);
    QSignalSpy spy(&label, &VLabel::originalTextChanged);
    label.setOriginalText("abc");
    label.setOriginalText("abc");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QString("abc"));
    EXPECT_EQ(label.originalText(), QString("abc"));
    EXPECT_EQ(label.text(), kLre + QString("abc") + kPdf);
    EXPECT_TRUE(label.toolTip().isEmpty());
}

TEST(VLabel, ElidesToItsWidthWithTheFullTextAsToolTip)
{
    VLabel label(nullptr);
    label.resize(60, 20);
    label.show(); // resize events reach shown widgets only
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    label.setOriginalText(kLong);
    EXPECT_TRUE(label.text().contains(QChar(0x2026))) << label.text().toStdString();
    EXPECT_LT(label.fontMetrics().horizontalAdvance(label.text()), 61);
    EXPECT_EQ(bare(label.toolTip()), kLong);

    label.resize(label.fontMetrics().horizontalAdvance(label.toolTip()) + 40, 20);
    EXPECT_EQ(label.originalText(), kLong);
    EXPECT_FALSE(label.text().contains(QChar(0x2026)));
    EXPECT_TRUE(label.toolTip().isEmpty());

    label.resize(60, 20);
    label.setEliding(false);
    EXPECT_EQ(bare(label.text()), kLong);
    EXPECT_TRUE(label.toolTip().isEmpty());
}

// A label elided while narrow still asks layouts for room for its whole text, so that it is not
// kept at the width it once had.
TEST(VLabel, AsksForRoomForTheWholeTextWhileElided)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* label = new VLabel(&window);
    layout->addWidget(label);
    window.resize(60, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    label->setOriginalText(kLong);
    ASSERT_TRUE(label->text().contains(QChar(0x2026)));
    EXPECT_GE(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(kLong));

    window.resize(window.sizeHint());
    QApplication::processEvents();
    EXPECT_FALSE(label->text().contains(QChar(0x2026))) << label->text().toStdString();
}

TEST(VLabel, ReportsClicksOnlyWhenClickable)
{
    VLabel label(nullptr);
    label.resize(100, 20);
    QSignalSpy spy(&label, &VLabel::clicked);
    QTest::mouseClick(&label, Qt::LeftButton);
    label.setClickable(false);
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(label.setProperty(VLabel::CLICKABLE.c_str(), true));
    EXPECT_TRUE(label.isClickable());
}

// A label that acts on a click is a button a screen reader can press, named by its plain text; one that does
// not act reads as text.
TEST(VLabel, AScreenReaderPressesALabelThatActsOnAClickAndReadsTheOthers)
{
    struct Case
    {
        char const* name;
        bool listened;
        bool clickable;
        QAccessible::Role role;
    };
    Case const cases[] = {
        {"a label that acts", true, true, QAccessible::Button},
        {"a label nobody listens to", false, true, QAccessible::StaticText},
        {"a label that no longer takes clicks", true, false, QAccessible::StaticText},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* label = new VLabel(&window);
        label->setEliding(false);
        label->setOriginalText(QStringLiteral("<u>Open project</u>"));
        label->setClickable(c.clickable);
        int pressed = 0;
        if (c.listened)
            QObject::connect(label, &VLabel::clicked, [&] { ++pressed; });
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->role(), c.role);
        EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Open project"));
        QAccessibleActionInterface* actions = read->actionInterface();
        bool const pressable = actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(pressable, c.role == QAccessible::Button);
        if (pressable)
            actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(pressed, pressable ? 1 : 0);
    }
}

class LineEdit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        other = new QLineEdit(&window);
        edit = new VLineEdit(&window);
        edit->setFixedWidth(60);
        layout->addWidget(other);
        layout->addWidget(edit);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        other->setFocus();
        edit->setOriginalText(kLong);
    }
    QWidget window;
    QLineEdit* other = nullptr;
    VLineEdit* edit = nullptr;
};

TEST_F(LineEdit, ShowsTheFullTextOnlyWhileEditing)
{
    EXPECT_TRUE(edit->text().contains(QChar(0x2026)));
    EXPECT_FALSE(edit->toolTip().isEmpty());

    QSignalSpy spy(edit, &VLineEdit::originalTextChanged);
    edit->setFocus();
    EXPECT_EQ(bare(edit->text()), kLong);
    other->setFocus(); // leaving without typing
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(edit->text().contains(QChar(0x2026)));
}

TEST_F(LineEdit, LeavingAfterTypingReportsTheBareText)
{
    QSignalSpy spy(edit, &VLineEdit::originalTextChanged);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "short");
    other->setFocus();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QString("short"));
    EXPECT_EQ(edit->originalText(), QString("short"));

    // A long typed text is elided again once the field is left.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, kLong + "!");
    other->setFocus();
    EXPECT_EQ(edit->originalText(), kLong + "!");
    EXPECT_TRUE(edit->text().contains(QChar(0x2026)));
}

TEST(VComboBox, DisplayTextReplacesTheItemAndWidensTheHint)
{
    VComboBox combo(nullptr);
    combo.addItems({"one", "two"});
    const int plainWidth = combo.minimumSizeHint().width();
    QSignalSpy spy(&combo, &VComboBox::displayTextChanged);
    combo.setDisplayText("A fixed text that is wider than any item");
    combo.setDisplayText("A fixed text that is wider than any item");
    EXPECT_EQ(spy.count(), 1);
    EXPECT_GT(combo.minimumSizeHint().width(), plainWidth);
    EXPECT_GE(combo.minimumSizeHint().width(), combo.fontMetrics().horizontalAdvance(combo.displayText()) + 10);
    combo.resize(combo.minimumSizeHint().width(), combo.sizeHint().height());
    EXPECT_FALSE(combo.grab().isNull());
}

TEST(VComboBox, ElidedCurrentItemGetsAToolTip)
{
    VComboBox combo(nullptr);
    combo.addItem(kLong);
    combo.resize(80, combo.sizeHint().height());
    (void)combo.grab(); // paints, which elides
    EXPECT_EQ(combo.toolTip(), kLong);
    combo.resize(combo.fontMetrics().horizontalAdvance(kLong) + 200, combo.height());
    (void)combo.grab();
    EXPECT_TRUE(combo.toolTip().isEmpty());
}

TEST(VComboBox, WheelCanBeHandedToTheParent)
{
    VComboBox combo(nullptr);
    combo.addItems({"one", "two", "three"});
    combo.setCurrentIndex(1);
    combo.setMouseWheelEnabled(false);
    EXPECT_FALSE(sendWheel(&combo, -120));
    EXPECT_EQ(combo.currentIndex(), 1);
    combo.setMouseWheelEnabled(true);
    sendWheel(&combo, -120);
    EXPECT_EQ(combo.currentIndex(), 2);
}

TEST(VComboBox, CustomPopupOpensAboveWhenThereIsRoom)
{
    struct Case
    {
        int comboTop;
        bool above;
    };
    for (const Case c : {Case {150, false}, Case {300, true}}) {
        VComboBox combo(nullptr);
        QWidget popup(nullptr, Qt::Popup);
        popup.resize(120, 200);
        combo.setCustomPopup(&popup);
        combo.resize(100, 24);
        combo.move(50, c.comboTop);
        combo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
        const QPoint corner = combo.mapToGlobal(QPoint(0, 0));
        combo.showPopup();
        EXPECT_TRUE(popup.isVisible());
        EXPECT_EQ(popup.x(), corner.x());
        EXPECT_EQ(popup.y(), c.above ? corner.y() - 200 : corner.y() + combo.height()) << "top " << c.comboTop;
        combo.hidePopup();
        EXPECT_FALSE(popup.isVisible());
    }
}

TEST(VComboBox, WidePopupShowsLongItemsInFull)
{
    VComboBox combo(nullptr);
    combo.addItems({"a", kLong});
    combo.resize(80, 24);
    auto* view = qobject_cast<AdvancedComboView*>(combo.view());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isWide());
    EXPECT_EQ(view->textElideMode(), Qt::ElideNone);

    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    combo.showPopup();
    EXPECT_GE(view->width(), combo.fontMetrics().horizontalAdvance(kLong));
    combo.hidePopup();

    QSignalSpy spy(&combo, &VComboBox::widePopupEnabledChanged);
    combo.setWidePopupEnabled(false);
    EXPECT_EQ(spy.count(), 1);
    auto* narrow = qobject_cast<AdvancedComboView*>(combo.view());
    ASSERT_NE(narrow, nullptr);
    EXPECT_FALSE(narrow->isWide());
}

} // namespace
