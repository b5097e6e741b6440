#include "Module/Capturing/UI/VideoPanel/tests/PanelFixture.h"

#include "Service/AreaSelector/Area.h"

#include <libTWUiWidgets/ButtonWithPopUpList.h>
#include <libTWUiWidgets/CountdownIndicatorWidget.h>
#include <libTWUiWidgets/IVolumeSliderVisualizer.h>
#include <libTWUiWidgets/VolumeSlider.h>
#include <libVQtUtil/WidgetTweaks.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

using namespace VideoPanelTest;
using Vorlix::TW::Module::Capturing::UI::VideoPanel;

namespace {

template <class T = QWidget> T* Child(QWidget& panel, char const* name)
{
    return panel.findChild<T*>(QString::fromLatin1(name));
}

class PanelTest : public ::testing::Test
{
protected:
    PanelParts parts;
};

} // namespace

TEST_F(PanelTest, NullServicesAreRefused)
{
    auto check = [](auto customization, auto settings) {
        try {
            VideoPanel panel(customization, settings, nullptr);
            ADD_FAILURE() << "constructed";
        } catch (std::logic_error const& error) {
            EXPECT_NE(std::string(error.what()).find("NotNull can not initialized by null"), std::string::npos);
        }
    };
    check(nullptr, parts.settings);
    check(parts.customization, nullptr);
}

TEST_F(PanelTest, TheWidgetTreeCarriesItsNamesTypesAndParents)
{
    auto panel = parts.Make();
    EXPECT_EQ(panel->objectName(), "VideoPanel");
    EXPECT_EQ(parts.customization->updates, 1);
    EXPECT_EQ(panel->windowTitle(), "Panel Title");

    struct Row
    {
        char const* name;
        char const* type;
        char const* inside;
    };
    const Row rows[] = {
        {"centralWidget", "QWidget", "VideoPanel"},
        {"selectAreaFrame", "VFrame", "centralWidget"},
        {"selectAreaLabel", "QLabel", "selectAreaFrame"},
        {"selectAreaButton", "QToolButton", "selectAreaFrame"},
        {"selectAreaTweaksFrame", "VFrame", "selectAreaFrame"},
        {"presetList", "QComboBox", "selectAreaTweaksFrame"},
        {"widthSize", "QSpinBox", "selectAreaTweaksFrame"},
        {"heightSize", "QSpinBox", "selectAreaTweaksFrame"},
        {"xSize", "QLabel", "selectAreaTweaksFrame"},
        {"verticalLine1", "QFrame", "centralWidget"},
        {"verticalLine2", "QFrame", "centralWidget"},
        {"deviceFrame", "QFrame", "centralWidget"},
        {"webCameraFrame", "QFrame", "deviceFrame"},
        {"webCameraLabel", "QLabel", "webCameraFrame"},
        {"webCameraControlFrame", "QFrame", "webCameraFrame"},
        {"webCameraButton", "QToolButton", "webCameraControlFrame"},
        {"webCameraSettingsButton", "QToolButton", "webCameraButton"},
        {"systemAudioFrame", "QFrame", "deviceFrame"},
        {"systemAudioLabel", "QLabel", "systemAudioFrame"},
        {"systemAudioControlFrame", "QFrame", "systemAudioFrame"},
        {"systemAudioVolumeFrame", "QFrame", "systemAudioControlFrame"},
        {"systemAudioVolume", "Vorlix::Tarnwell::VolumeSlider", "systemAudioVolumeFrame"},
        {"systemAudioFrameSpacer", "QFrame", "systemAudioControlFrame"},
        {"systemAudioButton", "QToolButton", "systemAudioControlFrame"},
        {"micFrame", "QFrame", "deviceFrame"},
        {"micList", "Vorlix::Tarnwell::ButtonWithPopUpList", "micFrame"},
        {"micControlFrame", "QFrame", "micFrame"},
        {"micVolumeFrame", "QFrame", "micControlFrame"},
        {"micVolume", "Vorlix::Tarnwell::VolumeSlider", "micVolumeFrame"},
        {"micFrameSpacer", "QFrame", "micControlFrame"},
        {"micButton", "QToolButton", "micControlFrame"},
        {"recordFrame", "VFrame", "centralWidget"},
        {"timerFrame", "QFrame", "recordFrame"},
        {"timerButton", "QToolButton", "timerFrame"},
        {"timerWidget", "Vorlix::Tarnwell::CountdownIndicatorWidget", "timerFrame"},
        {"schedulerFrameSeparator", "QFrame", "recordFrame"},
        {"recButton", "QToolButton", "recordFrame"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* widget = Child(*panel, row.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->inherits(row.type)) << widget->metaObject()->className();
        ASSERT_NE(widget->parentWidget(), nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), row.inside);
        if (QLayout* layout = widget->layout()) {
            EXPECT_EQ(layout->contentsMargins(), QMargins());
            EXPECT_EQ(layout->spacing(), 0);
        }
    }
    EXPECT_EQ(panel->centralWidget(), Child(*panel, "centralWidget"));

    for (char const* name : {"recButton", "presetList", "widthSize", "heightSize", "selectAreaTweaksFrame",
             "selectAreaFrame", "recordFrame", "schedulerFrameSeparator"})
        EXPECT_EQ(Vorlix::Util::GetWidgetStyle(Child(*panel, name), "SubStyle"), "SchedulerDisabled") << name;

    for (char const* name : {"webCameraButton", "systemAudioButton", "micButton"})
        EXPECT_TRUE(Child<QToolButton>(*panel, name)->isCheckable()) << name;
    for (char const* name : {"selectAreaButton", "presetList", "webCameraButton", "webCameraSettingsButton",
             "systemAudioButton", "micButton", "recButton"})
        EXPECT_EQ(Child(*panel, name)->focusPolicy(), Qt::NoFocus) << name;
    EXPECT_EQ(Child(*panel, "widthSize")->focusPolicy(), Qt::ClickFocus);

    EXPECT_EQ(Child<QLabel>(*panel, "selectAreaLabel")->text(), "Capture area:");
    EXPECT_EQ(Child<QLabel>(*panel, "systemAudioLabel")->text(), "System Audio");
    EXPECT_EQ(Child<QToolButton>(*panel, "micList")->text(), "Microphone");
    EXPECT_EQ(Child(*panel, "recButton")->toolTip(), "Start recording");
    EXPECT_TRUE(Child(*panel, "timerFrame")->isHidden());
    EXPECT_TRUE(Child(*panel, "schedulerFrameSeparator")->isHidden());
    auto* timer = Child<Vorlix::Tarnwell::CountdownIndicatorWidget>(*panel, "timerWidget");
    EXPECT_EQ(timer->GetSeconds(), 0u);
    EXPECT_FALSE(timer->isEnabled());

    const Qt::WindowFlags flags = panel->windowFlags();
    for (Qt::WindowType flag : {Qt::Dialog, Qt::WindowStaysOnTopHint, Qt::WindowCloseButtonHint,
             Qt::WindowMinimizeButtonHint, Qt::CustomizeWindowHint})
        EXPECT_TRUE(flags.testFlag(flag)) << flag;
}

TEST_F(PanelTest, ArrowKeysShiftTheAreaOnlyWhileThePanelIsVisible)
{
    auto panel = parts.Make();
    QSignalSpy shifts(panel.get(), &VideoPanel::RequestAreaShift);

    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QPoint shift;
    };
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, {-1, 0}},
        {Qt::Key_Up, Qt::ShiftModifier, {0, -1}},
        {Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier, {1, 0}},
        {Qt::Key_Down, Qt::KeypadModifier, {0, 1}},
        {Qt::Key_A, Qt::NoModifier, {}},
        {Qt::Key_PageDown, Qt::NoModifier, {}},
    };
    for (bool visible : {false, true}) {
        panel->setVisible(visible);
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << "key " << c.key << " visible " << visible);
            shifts.clear();
            QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
            QCoreApplication::sendEvent(panel.get(), &press);
            if (visible && !c.shift.isNull()) {
                ASSERT_EQ(shifts.size(), 1);
                EXPECT_EQ(shifts.at(0).at(0).toPoint(), c.shift);
                EXPECT_TRUE(press.isAccepted());
            } else {
                EXPECT_EQ(shifts.size(), 0);
            }
        }
    }
}

TEST_F(PanelTest, ClosingKeepsThePanelOpenAndSavesItsPlaceForTheNextOne)
{
    QRect geometry;
    {
        auto panel = parts.Make();
        panel->show();
        panel->move(140, 95);
        QSignalSpy closes(panel.get(), &VideoPanel::CloseRequest);
        EXPECT_FALSE(panel->close());
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(closes.size(), 1);
        EXPECT_FALSE(parts.settings->GetPanelGeometry().isEmpty());
        EXPECT_FALSE(parts.settings->GetPanelState().isEmpty());
        geometry = panel->geometry();
        parts.settings->SetPanelGeometry({});
    }
    // Destruction saves as closing does.
    ASSERT_FALSE(parts.settings->GetPanelGeometry().isEmpty());

    auto next = parts.Make();
    EXPECT_EQ(next->geometry(), geometry);
}

TEST_F(PanelTest, TheSchedulerTimeShowsWholeSecondsFromOneOn)
{
    auto panel = parts.Make();
    auto* timer = Child<Vorlix::Tarnwell::CountdownIndicatorWidget>(*panel, "timerWidget");
    QWidget* button = Child(*panel, "timerButton");
    struct Case
    {
        long long us;
        unsigned long long seconds;
        bool on;
    };
    const Case cases[] = {
        {999'999, 0, false},
        {1'000'000, 1, true},
        {1'000'000, 1, true},
        {59'999'999, 59, true},
        {0, 0, false},
        {-3'000'000, 0, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.us);
        panel->SetTimeToStartCapturingByScheduler(std::chrono::microseconds(c.us));
        EXPECT_EQ(timer->GetSeconds(), c.seconds);
        EXPECT_EQ(timer->isEnabled(), c.on);
        EXPECT_EQ(Vorlix::Util::GetWidgetStyle(button, "SubStyle"), c.on ? "TimerOn" : "");
    }
}

TEST_F(PanelTest, TheCameraButtonReportsItsStateAndMarksTheSettingsButton)
{
    auto panel = parts.Make();
    QSignalSpy camera(panel.get(), &VideoPanel::CameraEnabled);
    QWidget* settings = Child(*panel, "webCameraSettingsButton");

    panel->EnableCamera(true);
    panel->EnableCamera(true);
    ASSERT_EQ(camera.size(), 1);
    EXPECT_TRUE(camera.at(0).at(0).toBool());
    EXPECT_EQ(Vorlix::Util::GetWidgetStyle(settings, "SubStyle"), "WebcameraOn");

    Child<QToolButton>(*panel, "webCameraButton")->click();
    ASSERT_EQ(camera.size(), 2);
    EXPECT_FALSE(camera.at(1).at(0).toBool());
    EXPECT_EQ(Vorlix::Util::GetWidgetStyle(settings, "SubStyle"), "");
}

TEST_F(PanelTest, ButtonsAndControllersReachThePanelSignals)
{
    auto panel = parts.Make();
    QSignalSpy start(panel.get(), &VideoPanel::StartCapturePushed);
    QSignalSpy select(panel.get(), &VideoPanel::SelectAreaPushed);
    QSignalSpy cameraSettings(panel.get(), &VideoPanel::CameraSettingsPushed);
    QSignalSpy timerSettings(panel.get(), &VideoPanel::TimerSettingsPushed);
    QSignalSpy system(panel.get(), &VideoPanel::SystemAudioEnabled);
    QSignalSpy areas(panel.get(), &VideoPanel::RequestAreaChange);
    QSignalSpy sizes(panel.get(), &VideoPanel::RequestAreaSize);
    QSignalSpy mics(panel.get(), &VideoPanel::MicSelected);

    Child<QToolButton>(*panel, "recButton")->click();
    Child<QToolButton>(*panel, "selectAreaButton")->click();
    Child<QToolButton>(*panel, "webCameraSettingsButton")->click();
    Child<QToolButton>(*panel, "timerButton")->click();
    Child<QToolButton>(*panel, "systemAudioButton")->click();
    EXPECT_EQ(start.size(), 1);
    EXPECT_EQ(select.size(), 1);
    EXPECT_EQ(cameraSettings.size(), 1);
    EXPECT_EQ(timerSettings.size(), 1);
    ASSERT_EQ(system.size(), 1);

    auto* presets = Child<QComboBox>(*panel, "presetList");
    presets->setCurrentIndex(presets->findText("1280x720"));
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_EQ(sizes.last().at(0).toSize(), QSize(1280, 720));
    presets->setCurrentIndex(presets->findText("Custom"));
    // No custom area yet; the Custom entry is gone after the preset choice.
    EXPECT_EQ(areas.size(), 0);
    panel->SetSelectedArea({QRect(10, 10, 853, 480), {}, {}});
    EXPECT_EQ(areas.size(), 1);
    EXPECT_EQ(areas.last().at(0).toRect(), QRect(10, 10, 853, 480));

    auto mic = [](std::string uid) {
        return Vorlix::Tarnwell::AudioDeviceInfoEx(Vorlix::AudIO::AudioDeviceInfo(1, uid, "M " + uid, 1),
            Vorlix::Tarnwell::DeviceType::Microphone);
    };
    panel->SetMicrophones({mic("a"), mic("b")});
    panel->SelectMicrophone("b");
    EXPECT_EQ(panel->GetSelectedMicrophone().uid, "b");
    ASSERT_EQ(mics.size(), 2);
    EXPECT_EQ(mics.at(0).at(0).value<Vorlix::Tarnwell::AudioDeviceInfoEx>().uid, "a");
    panel->RemoveMicrophone("b");
    EXPECT_EQ(panel->GetSelectedMicrophone().uid, "a");
}

TEST_F(PanelTest, ALanguageChangeEmitsNothingEvenWhenControlsChange)
{
    auto panel = parts.Make();
    QSignalSpy camera(panel.get(), &VideoPanel::CameraEnabled);
    QSignalSpy system(panel.get(), &VideoPanel::SystemAudioEnabled);
    QSignalSpy mic(panel.get(), &VideoPanel::MicAudioEnabled);
    parts.customization->onUpdate = [](QObject* object) {
        for (char const* name : {"webCameraButton", "systemAudioButton", "micButton"})
            object->findChild<QToolButton*>(name)->setChecked(true);
    };
    panel->blockSignals(false);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(panel.get(), &change);

    EXPECT_EQ(parts.customization->updates, 2);
    EXPECT_TRUE(Child<QToolButton>(*panel, "webCameraButton")->isChecked());
    EXPECT_EQ(camera.size() + system.size() + mic.size(), 0);
    EXPECT_FALSE(panel->signalsBlocked());
    EXPECT_EQ(Child<QLabel>(*panel, "webCameraLabel")->text(), "Web camera");
}

TEST_F(PanelTest, TheVisualiserGetsTheSystemSliderThenTheMicrophoneSlider)
{
    struct Visualizer : Vorlix::Tarnwell::UI::IVolumeSliderVisualizer
    {
        void SetSystemAudioSlider(Vorlix::Tarnwell::VolumeSlider* slider) override { calls.push_back(slider); }
        void SetMicrophoneSlider(Vorlix::Tarnwell::VolumeSlider* slider) override { calls.push_back(slider); }
        std::vector<QObject*> calls;
    } visualizer;
    auto panel = parts.Make();
    panel->ConfigureVolumeSliderVizualizer(visualizer);
    ASSERT_EQ(visualizer.calls.size(), 2u);
    EXPECT_EQ(visualizer.calls[0]->objectName(), "systemAudioVolume");
    EXPECT_EQ(visualizer.calls[1]->objectName(), "micVolume");
}
