#include "Module/Capturing/UI/VideoPanel/AudioViewController.h"

#include <libTWUiWidgets/ButtonWithPopUpList.h>
#include <libTWUiWidgets/VolumeSlider.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

using Vorlix::Tarnwell::AudioDeviceInfoEx;
using Vorlix::Tarnwell::DeviceType::Microphone;
using Vorlix::Tarnwell::UI::AudioViewController;

namespace {

AudioDeviceInfoEx Mic(std::string uid, std::string name)
{
    return AudioDeviceInfoEx(Vorlix::AudIO::AudioDeviceInfo(1, std::move(uid), std::move(name), 1), Microphone);
}

class AudioViewTest : public ::testing::Test
{
protected:
    AudioViewTest()
    {
        auto* layout = new QHBoxLayout(&window);
        for (QWidget* widget : std::initializer_list<QWidget*> {systemVolume, systemButton, micVolume, micButton, micList})
            layout->addWidget(widget);
        systemButton->setCheckable(true);
        micButton->setCheckable(true);
        window.show();
    }

    // Runs `action` and tells whether the microphone pop-up opened meanwhile (closing it again).
    bool OpensPopUp(std::function<void()> const& action)
    {
        bool opened = false;
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                opened = opened || popup == micList->menu();
                popup->close();
            }
        });
        closer.start();
        action();
        return opened;
    }

    QWidget window;
    Vorlix::Tarnwell::VolumeSlider* systemVolume = new Vorlix::Tarnwell::VolumeSlider(&window);
    QToolButton* systemButton = new QToolButton(&window);
    Vorlix::Tarnwell::VolumeSlider* micVolume = new Vorlix::Tarnwell::VolumeSlider(&window);
    QToolButton* micButton = new QToolButton(&window);
    Vorlix::Tarnwell::ButtonWithPopUpList* micList = new Vorlix::Tarnwell::ButtonWithPopUpList(&window);
    AudioViewController controller {systemVolume, systemButton, micVolume, micButton, micList};
    QSignalSpy micEnabled {&controller, &AudioViewController::MicAudioEnabled};
    QSignalSpy micSelected {&controller, &AudioViewController::MicSelected};
    QSignalSpy systemEnabled {&controller, &AudioViewController::SystemAudioEnabled};
};

} // namespace

TEST_F(AudioViewTest, SwitchingTheMicrophoneOnEnablesTheListAndOpensItOnlyForAChoice)
{
    struct Case
    {
        int mics;
        bool listVisible;
        bool listEnabled;
        bool popUp;
    };
    const Case cases[] = {
        {0, true, false, false},
        {1, true, true, false},
        {2, true, true, true},
        {3, true, true, true},
        {2, false, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mics << " mics, visible " << c.listVisible);
        QVector<AudioDeviceInfoEx> mics;
        for (int i = 0; i < c.mics; ++i)
            mics.append(Mic("uid" + std::to_string(i), "Mic " + std::to_string(i)));
        controller.SetDeviceList(mics, 0);
        micButton->setChecked(false);
        micList->setVisible(c.listVisible);
        micEnabled.clear();

        EXPECT_EQ(OpensPopUp([&] { micButton->click(); }), c.popUp);
        EXPECT_EQ(micList->isEnabled(), c.listEnabled);
        ASSERT_EQ(micEnabled.size(), 1);
        EXPECT_TRUE(micEnabled.at(0).at(0).toBool());
    }
    micList->show();
}

TEST_F(AudioViewTest, EnableMicAudioSetsBothControlsAndASilentCallEmitsNothing)
{
    struct Case
    {
        int mics;
        bool enable;
        bool silent;
        bool checked;
        int emitted;
    };
    const Case cases[] = {
        {0, true, true, false, 0},
        {0, true, false, false, 0}, // unchanged button: no toggle
        {1, true, true, true, 0},
        {1, true, false, true, 1},
        {2, false, false, false, 0}, // already off
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mics << " mics, enable " << c.enable << ", silent " << c.silent);
        QVector<AudioDeviceInfoEx> mics;
        for (int i = 0; i < c.mics; ++i)
            mics.append(Mic("uid" + std::to_string(i), "Mic"));
        controller.SetDeviceList(mics, 0);
        {
            const QSignalBlocker blocker(micButton);
            micButton->setChecked(false);
        }
        micEnabled.clear();
        controller.EnableMicAudio(c.enable, c.silent);
        EXPECT_EQ(micButton->isChecked(), c.checked);
        EXPECT_EQ(micList->isEnabled(), c.checked);
        EXPECT_EQ(micEnabled.size(), c.emitted);
        EXPECT_FALSE(micButton->signalsBlocked());
    }
}

TEST_F(AudioViewTest, MicrophonesAreKeptByUid)
{
    controller.AddMicrophone(Mic("a", "Headset"));
    controller.AddMicrophone(Mic("a", "Headset again"));
    controller.AddMicrophone(Mic("b", "Headset"));
    ASSERT_EQ(micList->Count(), 2);
    EXPECT_EQ(micList->ItemText(0), "Headset");
    EXPECT_EQ(micList->ItemText(1), "Headset");

    controller.SetMicDevice("b");
    EXPECT_EQ(controller.GetSelectedMicrophone().uid, "b");
    ASSERT_EQ(micSelected.size(), 1);
    EXPECT_EQ(micSelected.at(0).at(0).value<AudioDeviceInfoEx>().uid, "b");

    controller.SetMicDevice("nobody");
    controller.RemoveMicrophone("nobody");
    EXPECT_EQ(micList->Count(), 2);
    EXPECT_EQ(controller.GetSelectedMicrophone().uid, "b");
    EXPECT_EQ(micSelected.size(), 1);

    controller.RemoveMicrophone("a");
    ASSERT_EQ(micList->Count(), 1);
    EXPECT_EQ(micList->ItemData(0).value<AudioDeviceInfoEx>().uid, "b");

    // No entry current: the selection carries an empty description.
    micSelected.clear();
    controller.SetDeviceList({}, 0);
    ASSERT_EQ(micSelected.size(), 1);
    EXPECT_TRUE(micSelected.at(0).at(0).value<AudioDeviceInfoEx>().uid.empty());
    EXPECT_TRUE(controller.GetSelectedMicrophone().uid.empty());
}

TEST_F(AudioViewTest, TheSystemAudioButtonReportsItsState)
{
    controller.EnableSystemAudio(true);
    controller.EnableSystemAudio(true);
    systemButton->click();
    ASSERT_EQ(systemEnabled.size(), 2);
    EXPECT_TRUE(systemEnabled.at(0).at(0).toBool());
    EXPECT_FALSE(systemEnabled.at(1).at(0).toBool());
    EXPECT_FALSE(micButton->isChecked());
}
