// The stabilization setup dialog and its parameter panel offscreen: what the controls show of the edited object,
// what they write into it, when a run is offered, the preview switch, the prompt over a lent player and the order
// of the signals the clip's handler relies on.
#include "EmbeddedPlayerLender.h"

#include "gui/StabilizationSetupDialog.h"
#include "gui/StabilizationSetupWidget.h"

#include "Stabilization/Object.h"
#include "Types/String.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Object = Stabilization::Object;

class StabilizationSetupTest : public ::testing::Test
{
protected:
    template <class T> T* child(char const* name) const
    {
        T* found = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QSlider* slider(char const* name) const { return child<QSlider>(name); }
    QSpinBox* box(char const* name) const { return child<QSpinBox>(("spinBox_" + std::string(name)).c_str()); }
    QPushButton* start() const { return child<QPushButton>("startButton"); }
    QComboBox* optzoom() const { return child<QComboBox>("optzoom"); }
    QRadioButton* origin() const { return child<QRadioButton>("origin"); }
    QRadioButton* stabilized() const { return child<QRadioButton>("stabilized"); }
    QDialogButtonBox* buttons() const { return child<QDialogButtonBox>("buttonBox"); }

    Device::Output<Media::Video> output;
    ShellTest::EmbeddedPlayerLender lender {&output};
    StabilizationSetupDialog dialog {&output, nullptr};
    Object object;
};

TEST_F(StabilizationSetupTest, ANewObjectShowsTheDefaultsAndOffersARunAtOnce)
{
    EXPECT_FALSE(start()->isEnabled());
    dialog.setStabilization(&object, true);

    struct Row
    {
        char const* name;
        int shown, minimum, maximum, pageStep;
    } const rows[] = {
        {"shakiness", 5, 1, 10, 2},
        {"accuracy", 15, 1, 15, 3},
        {"stepsize", 6, 1, 32, 5},
        {"smoothing", 15, 2, 250, 10},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(slider(row.name)->value(), row.shown);
        EXPECT_EQ(box(row.name)->value(), row.shown);
        EXPECT_EQ(slider(row.name)->minimum(), row.minimum);
        EXPECT_EQ(slider(row.name)->maximum(), row.maximum);
        EXPECT_EQ(box(row.name)->minimum(), row.minimum);
        EXPECT_EQ(box(row.name)->maximum(), row.maximum);
        EXPECT_EQ(slider(row.name)->pageStep(), row.pageStep);
        EXPECT_EQ(slider(row.name)->singleStep(), 1);
        EXPECT_EQ(box(row.name)->buttonSymbols(), QAbstractSpinBox::NoButtons);
        EXPECT_TRUE(slider(row.name)->property("editableInFocus").toBool());
        EXPECT_TRUE(box(row.name)->property("editableInFocus").toBool());
    }
    QStringList modes;
    for (int i = 0; i < optzoom()->count(); ++i)
        modes << optzoom()->itemText(i);
    EXPECT_EQ(modes, (QStringList {"Disabled", "Static", "Adaptive"}));
    EXPECT_EQ(optzoom()->currentText(), QStringLiteral("Static"));
    EXPECT_TRUE(start()->isEnabled());
    EXPECT_TRUE(dialog.isNewStabilization());

    QPushButton* ok = buttons()->button(QDialogButtonBox::Ok);
    EXPECT_EQ(ok->text(), QStringLiteral("Apply to Timeline"));
    EXPECT_EQ(ok->toolTip(), QStringLiteral("Stabilize the clip and close the window."));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Stabilization"));
    // Only showing values writes nothing back.
    EXPECT_EQ(object.shakiness, 5);
    EXPECT_EQ(object.optzoom, Object::ZoomStatic);
}

TEST_F(StabilizationSetupTest, ALanguageChangeKeepsTheOwnTextsAndTheChosenZoom)
{
    dialog.setStabilization(&object, true);
    optzoom()->setCurrentIndex(2);
    object.optzoom = Object::ZoomDisabled;
    // Every widget gets the change, in no set order: the button box after the panel is the hard case.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(dialog.settingsWidget(), &change);
    QCoreApplication::sendEvent(buttons(), &change);
    QCoreApplication::processEvents();
    EXPECT_EQ(buttons()->button(QDialogButtonBox::Ok)->text(), QStringLiteral("Apply to Timeline"));
    EXPECT_EQ(start()->text(), QStringLiteral("Start stabilizing"));
    EXPECT_EQ(optzoom()->count(), 3);
    EXPECT_EQ(optzoom()->currentText(), QStringLiteral("Adaptive"));
    // Refilling the box is not an edit.
    EXPECT_EQ(object.optzoom, Object::ZoomDisabled);
}

TEST_F(StabilizationSetupTest, TheHelpButtonShowsTheHelpText)
{
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    child<QToolButton>("stabilizeHelp")->click();
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(),
        QStringLiteral("Stabilization removes shakiness of video frames.\nSelect stabilization Accuracy (can affect "
                       "speed) and Shakiness level (1 to 10)\n and press Start stabilization button.\nPress Apply to "
                       "replace source video on timeline with the stabilized one"));
    QToolTip::hideText();
}

TEST_F(StabilizationSetupTest, OnAStabilizedClipARunIsOfferedOnceAValueChangedAndStaysOffered)
{
    struct Row
    {
        char const* name;
        std::function<void()> change, back;
    } const rows[] = {
        {"shakiness slider", [this] { slider("shakiness")->setValue(8); },
            [this] { slider("shakiness")->setValue(5); }},
        {"smoothing box", [this] { box("smoothing")->setValue(40); }, [this] { box("smoothing")->setValue(15); }},
        {"zoom", [this] { optzoom()->setCurrentIndex(2); }, [this] { optzoom()->setCurrentIndex(1); }},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        object = Object();
        dialog.setStabilization(&object, false);
        EXPECT_FALSE(dialog.isNewStabilization());
        EXPECT_FALSE(start()->isEnabled());
        row.change();
        EXPECT_TRUE(start()->isEnabled());
        row.back();
        EXPECT_TRUE(start()->isEnabled());
        EXPECT_TRUE(StabilizationSetupWidget::sameStabilization(object, Object()));
    }

    // After a run the handler shows the same object again as the reference: no run until the next change.
    slider("accuracy")->setValue(9);
    dialog.setStabilization(&object, false);
    EXPECT_FALSE(start()->isEnabled());
    EXPECT_EQ(slider("accuracy")->value(), 9);
    slider("accuracy")->setValue(10);
    EXPECT_TRUE(start()->isEnabled());
}

TEST_F(StabilizationSetupTest, TheStreamIndexesAloneDoNotMakeAnotherStabilization)
{
    Types::String const original(QStringLiteral("/a.mp4"));
    Types::String const stabilized(QStringLiteral("/a-stab.mp4"));
    struct Row
    {
        char const* field;
        std::function<void(Object&)> change;
        bool same;
    } const rows[] = {
        {"shakiness", [](Object& o) { o.shakiness = 6; }, false},
        {"accuracy", [](Object& o) { o.accuracy = 3; }, false},
        {"stepsize", [](Object& o) { o.stepsize = 7; }, false},
        {"smoothing", [](Object& o) { o.smoothing = 16; }, false},
        {"optzoom", [](Object& o) { o.optzoom = Object::ZoomAdaptive; }, false},
        {"pathOriginal", [&](Object& o) { o.pathOriginal = &original; }, false},
        {"pathStabilized", [&](Object& o) { o.pathStabilized = &stabilized; }, false},
        {"sourcePositionOriginal", [](Object& o) { o.sourcePositionOriginal = 1; }, false},
        {"sourceDurationOriginal", [](Object& o) { o.sourceDurationOriginal = 1; }, false},
        {"originalVideoStreamIndex", [](Object& o) { o.originalVideoStreamIndex = 2; }, true},
        {"originalAudioStreamIndex", [](Object& o) { o.originalAudioStreamIndex = 3; }, true},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.field);
        Object changed;
        row.change(changed);
        EXPECT_EQ(StabilizationSetupWidget::sameStabilization(changed, Object()), row.same);
    }
}

TEST_F(StabilizationSetupTest, TheZoomBoxShowsTheModeAndAnUnknownModeAsDisabled)
{
    struct Row
    {
        int stored;
        char const* shown;
    } const rows[] = {{0, "Disabled"}, {1, "Static"}, {2, "Adaptive"}, {7, "Disabled"}, {-1, "Disabled"}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.stored);
        object.optzoom = Object::OptZoom(row.stored);
        dialog.setStabilization(&object, false);
        EXPECT_EQ(optzoom()->currentText(), QString::fromLatin1(row.shown));
        // Shown, not corrected behind the user's back.
        EXPECT_EQ(int(object.optzoom), row.stored);
    }
    // The next edit writes what the box shows.
    slider("shakiness")->setValue(3);
    EXPECT_EQ(object.optzoom, Object::ZoomDisabled);
}

TEST_F(StabilizationSetupTest, EachEditWritesTheObjectAndTheSliderAndItsBoxFollowEachOther)
{
    // Without an object the controls only follow each other.
    slider("stepsize")->setValue(20);
    EXPECT_EQ(box("stepsize")->value(), 20);

    dialog.setStabilization(&object, true);
    EXPECT_EQ(slider("stepsize")->value(), 6);

    slider("shakiness")->setValue(9);
    EXPECT_EQ(box("shakiness")->value(), 9);
    EXPECT_EQ(object.shakiness, 9);

    box("accuracy")->setValue(4);
    EXPECT_EQ(slider("accuracy")->value(), 4);
    EXPECT_EQ(object.accuracy, 4);

    slider("smoothing")->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(object.smoothing, 25);
    EXPECT_EQ(box("smoothing")->value(), 25);

    optzoom()->setCurrentIndex(2);
    EXPECT_EQ(object.optzoom, Object::ZoomAdaptive);
    // Values the panel does not edit stay.
    EXPECT_EQ(object.stepsize, 6);
    EXPECT_EQ(object.originalVideoStreamIndex, -1);
}

TEST_F(StabilizationSetupTest, EscapeCancelsBeforeTheDialogIsRejectedAndTheButtonsSendTheirRequests)
{
    dialog.setStabilization(&object, true);
    std::vector<std::string> order;
    QObject::connect(&dialog, &StabilizationSetupDialog::stabilizationCancel, [&] { order.push_back("cancel"); });
    QObject::connect(&dialog, &StabilizationSetupDialog::stabilizationStart, [&] { order.push_back("start"); });
    QObject::connect(&dialog, &StabilizationSetupDialog::stabilizationSave, [&] { order.push_back("save"); });
    QObject::connect(&dialog, &QDialog::rejected, [&] { order.push_back("rejected"); });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    start()->click();
    buttons()->button(QDialogButtonBox::Ok)->click();
    // The panel's Cancel asks; closing is left to whoever runs the setup.
    buttons()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(order, (std::vector<std::string> {"start", "save", "cancel"}));

    order.clear();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(order, (std::vector<std::string> {"cancel", "rejected"}));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(StabilizationSetupTest, TheShownSizeIsFixedAndThePlayerIsLentIntoThePlayerFrame)
{
    ASSERT_NE(lender.lent, nullptr);
    EXPECT_EQ(dialog.playerWidget(), lender.lent.data());
    EXPECT_EQ(lender.lent->parentWidget(), child<QFrame>("playerFrame"));
    EXPECT_NE(child<QFrame>("settingsFrame")->findChild<StabilizationSetupWidget*>(), nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.minimumSize(), dialog.size());
    EXPECT_EQ(dialog.maximumSize(), dialog.size());
}

TEST_F(StabilizationSetupTest, TheDestroyedDialogGivesThePlayerBack)
{
    auto* own = new StabilizationSetupDialog(&output, nullptr);
    // The fixture's dialog holds the one player: a second borrower gets none.
    EXPECT_EQ(own->playerWidget(), nullptr);
    delete own;
    EXPECT_EQ(lender.releases, 0);

    {
        Device::Output<Media::Video> second;
        ShellTest::EmbeddedPlayerLender lending {&second};
        auto* borrower = new StabilizationSetupDialog(&second, nullptr);
        ASSERT_NE(borrower->playerWidget(), nullptr);
        // The prompt sits on the lent player: it goes before the player is home, not with the editor's player later.
        borrower->showStabilizePrompt(QStringLiteral("Please start stabilizing"));
        auto* prompt = lending.lent->findChild<QLabel*>(QStringLiteral("playerStabilizePrompt"));
        ASSERT_NE(prompt, nullptr);
        int releasesWhenPromptWent = -1;
        QObject::connect(prompt, &QObject::destroyed, [&] { releasesWhenPromptWent = lending.releases; });
        delete borrower;
        EXPECT_EQ(releasesWhenPromptWent, 0);
        EXPECT_EQ(lending.lends, 1);
        EXPECT_EQ(lending.releases, 1);
        EXPECT_EQ(lending.lent, nullptr);
    }
}

TEST_F(StabilizationSetupTest, ThePromptIsOneLabelOverThePlayerWithItsFirstText)
{
    dialog.showStabilizePrompt(QStringLiteral("Please start stabilizing"));
    dialog.showStabilizePrompt(QStringLiteral("Another text"));
    QList<QLabel*> const prompts = dialog.findChildren<QLabel*>(QStringLiteral("playerStabilizePrompt"));
    ASSERT_EQ(prompts.size(), 1);
    QLabel* prompt = prompts.first();
    EXPECT_EQ(prompt->parentWidget(), lender.lent.data());
    EXPECT_EQ(prompt->text(), QStringLiteral("Please start stabilizing"));
    EXPECT_EQ(prompt->property("styleHint").toString(), QStringLiteral("stabilizationPrompt"));
    EXPECT_EQ(prompt->alignment(), Qt::AlignCenter);
    // No player view in the lent widget: the view's usual size.
    EXPECT_EQ(prompt->minimumSize(), QSize(518, 371));
    EXPECT_EQ(prompt->maximumSize(), QSize(518, 371));
    EXPECT_TRUE(prompt->isVisibleTo(&dialog));
    dialog.hideStabilizePrompt();
    EXPECT_FALSE(prompt->isVisibleTo(&dialog));
    dialog.showStabilizePrompt(QStringLiteral("Third"));
    EXPECT_TRUE(prompt->isVisibleTo(&dialog));
    EXPECT_EQ(prompt->text(), QStringLiteral("Please start stabilizing"));
}

TEST_F(StabilizationSetupTest, WithoutALentPlayerThereIsNoPrompt)
{
    Device::Output<Media::Video> unlent;
    StabilizationSetupDialog alone(&unlent, nullptr);
    EXPECT_EQ(alone.playerWidget(), nullptr);
    alone.showStabilizePrompt(QStringLiteral("Please start stabilizing"));
    alone.hideStabilizePrompt();
    EXPECT_EQ(alone.findChild<QLabel*>(QStringLiteral("playerStabilizePrompt")), nullptr);
}

TEST_F(StabilizationSetupTest, TheSwitchAsksForAModeAndFollowsTheReportedOneSilently)
{
    QSignalSpy requests(&dialog, &StabilizationSetupDialog::previewModeChangeRequested);
    EXPECT_TRUE(origin()->isChecked());

    // Reports: the buttons follow, nothing is asked.
    for (bool mode : {true, true, false, false, true}) {
        SCOPED_TRACE(mode);
        dialog.previewModeChanged(mode);
        EXPECT_EQ(stabilized()->isChecked(), mode);
        EXPECT_EQ(origin()->isChecked(), !mode);
    }
    EXPECT_EQ(requests.count(), 0);

    // The user's clicks ask, one request each.
    origin()->click();
    stabilized()->click();
    ASSERT_EQ(requests.count(), 2);
    EXPECT_EQ(requests.at(0).at(0).toBool(), false);
    EXPECT_EQ(requests.at(1).at(0).toBool(), true);
}

TEST_F(StabilizationSetupTest, APressOnTheStripUnfoldsTheAdvancedSettingsAndASecondFoldsThem)
{
    auto* panel = dialog.settingsWidget();
    auto* advanced = child<QFrame>("advancedParams");
    auto* strip = child<QFrame>("frameExpand");
    auto* button = child<QToolButton>("expandButton");
    QSignalSpy expanded(panel, &StabilizationSetupWidget::expanded);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(advanced->maximumHeight(), 0);
    EXPECT_FALSE(panel->isExpanded());

    struct Step
    {
        bool state;
        char const* hint;
    } const steps[] = {{true, "up"}, {false, "down"}};
    for (Step const& step : steps) {
        SCOPED_TRACE(step.hint);
        expanded.clear();
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(strip->width() - 2, 2));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(strip->width() - 2, 2));
        EXPECT_EQ(panel->isExpanded(), step.state);
        ASSERT_TRUE(expanded.wait(1000));
        EXPECT_EQ(expanded.at(0).at(0).toBool(), step.state);
        EXPECT_EQ(advanced->maximumHeight(), step.state ? advanced->sizeHint().height() : 0);
        EXPECT_GT(advanced->sizeHint().height(), 0);
        EXPECT_EQ(button->property("styleHint").toString(), QString::fromLatin1(step.hint));
    }

    // Setting the state it has already starts nothing.
    panel->setExpanded(false);
    EXPECT_FALSE(expanded.wait(300));
}

} // namespace

namespace {

QStringList* warnings = nullptr;

void keepWarning(QtMsgType type, QMessageLogContext const&, QString const& message)
{
    // The offscreen platform's own complaints are not the sheet's.
    if (warnings && type >= QtWarningMsg && !message.contains(QLatin1String("propagateSizeHints")))
        warnings->push_back(message);
}

TEST(StabilizationSetupLook, TheThemeStylesThePanelWithPicturesItShips)
{
    for (char const* picture : {"expand-down", "expand-down-hover", "expand-up", "expand-up-hover", "help"}) {
        SCOPED_TRACE(picture);
        QImage const image(QStringLiteral(":/themes/Default/stabilization/%1.svg").arg(QLatin1String(picture)));
        EXPECT_FALSE(image.isNull());
    }

    QFile sheet(QStringLiteral(":/themes/Default/style.qss"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    QStringList kept;
    warnings = &kept;
    QtMessageHandler const before = qInstallMessageHandler(keepWarning);
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    {
        Device::Output<Media::Video> output;
        StabilizationSetupDialog dialog(&output, nullptr);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* expand = dialog.findChild<QToolButton*>(QStringLiteral("expandButton"));
        ASSERT_NE(expand, nullptr);
        // The picture gives the button its size; an unstyled button would be wider than tall with no text.
        EXPECT_GE(expand->height(), 16);
        QImage const drawn = expand->grab().toImage();
        bool marked = false;
        for (int y = 0; y < drawn.height() && !marked; ++y) {
            for (int x = 0; x < drawn.width() && !marked; ++x)
                marked = QColor(drawn.pixel(x, y)) == QColor(0x9a, 0xa3, 0xad);
        }
        EXPECT_TRUE(marked) << "the expand picture is drawn";
    }
    qApp->setStyleSheet(QString());
    qInstallMessageHandler(before);
    warnings = nullptr;
    EXPECT_TRUE(kept.isEmpty()) << kept.join(QLatin1Char('\n')).toStdString();
}

} // namespace
