#include "WindowRig.h"

#include "gui/ProjectSettingsDialog.h"
#include "gui/ProjectSettingsWidget.h"

#include "FormatDetails.h"
#include "Media/View.h"
#include "Settings.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Values
{
    int width = 1920, height = 1080, rateN = 30000, rateD = 1001, sampleRate = 44100;
    Vorlix::Conf::ChannelLayout layout = Vorlix::Conf::ChannelLayoutStereo;
    Media::Video::ResizeMode mode = Media::Video::Letterbox;
};

bool operator==(Values const& a, Values const& b)
{
    return a.width == b.width && a.height == b.height && a.rateN == b.rateN && a.rateD == b.rateD
        && a.sampleRate == b.sampleRate && a.layout == b.layout && a.mode == b.mode;
}

void PrintTo(Values const& v, std::ostream* out)
{
    *out << v.width << "x" << v.height << " " << v.rateN << "/" << v.rateD << " fps " << v.sampleRate << " Hz layout "
         << int(v.layout) << " mode " << int(v.mode);
}

Values valuesOf(Timeline::Object const& timeline)
{
    return {timeline.width, timeline.height, timeline.frameRateN, timeline.frameRateD, timeline.sampleRate,
        timeline.channelLayout, timeline.resizeMode};
}

// Adds the timeline, keeps its picture and sound settings as their owner, and logs in order the changes of
// the timeline and of those settings.
class Watcher : public Timeline::View, public Media::View<Media::Video>, public Media::View<Media::Audio>
{
public:
    Watcher()
        : PubSub::Agent("ProjectSettingsDialogTest::Watcher")
    { }

    Timeline::Object const* addTimeline(Values const& values)
    {
        Timeline::Object const* added = nullptr;
        {
            Message::View<Timeline::Object>::SetterChain chain(
                static_cast<Message::View<Timeline::Object>*>(this), nullptr);
            chain->width = values.width;
            chain->height = values.height;
            chain->frameRateN = values.rateN;
            chain->frameRateD = values.rateD;
            chain->resizeMode = values.mode;
            chain->sampleRate = values.sampleRate;
            chain->channelLayout = values.layout;
            added = chain.edited();
        }
        Media::View<Media::Video>::doAdd(const_cast<Timeline::Object*>(added), true);
        Media::View<Media::Audio>::doAdd(const_cast<Timeline::Object*>(added), true);
        log.clear();
        return added;
    }

    ~Watcher() override
    {
        for (auto const& entry : Media::View<Media::Video>::knownObjects())
            Media::View<Media::Video>::forget(entry.first);
        for (auto const& entry : Media::View<Media::Audio>::knownObjects())
            Media::View<Media::Audio>::forget(entry.first);
    }

    std::vector<std::string> log;

protected:
    using Timeline::View::timelineChanged;
    void timelineChanged(
        Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after) override
    {
        Timeline::View::timelineChanged(timeline, before, after);
        log.push_back("timeline");
    }
    using Media::View<Media::Video>::videoChanged;
    using Media::View<Media::Audio>::audioChanged;
    void videoChanged(Media::Video const*, Media::Video const*) override { log.push_back("video"); }
    void audioChanged(Media::Audio const*, Media::Audio const*) override { log.push_back("audio"); }
};

// The controllers, a timeline with the given settings and the dialog open on it.
struct Rig
{
    Rig(Values const& start, bool keepingRatio)
    {
        Settings::setKeepVideoAspect(keepingRatio);
        timeline = watcher.addTimeline(start);
        dialog = std::make_unique<ProjectSettingsDialog>(nullptr);
        dialog->setSources(timeline, timeline);
        geometry = dialog->findChild<QComboBox*>("geometry");
        fps = dialog->findChild<QComboBox*>("fps");
        sampleRate = dialog->findChild<QComboBox*>("sampleRate");
        channels = dialog->findChild<QComboBox*>("channels");
        width = dialog->findChild<QLineEdit*>("width");
        height = dialog->findChild<QLineEdit*>("height");
        keepRatio = dialog->findChild<QToolButton*>("keepRatioButton");
    }
    ~Rig() { dialog.reset(); }

    bool complete() const { return geometry && fps && sampleRate && channels && width && height && keepRatio; }

    void show()
    {
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    // Typed and finished with Return.
    static void type(QLineEdit* edit, QString const& text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    void press(QDialogButtonBox::StandardButton which)
    {
        dialog->findChild<QDialogButtonBox*>()->button(which)->click();
    }

    ShellTest::WindowRig controllers;
    Watcher watcher;
    Timeline::Object const* timeline = nullptr;
    std::unique_ptr<ProjectSettingsDialog> dialog;
    QComboBox *geometry = nullptr, *fps = nullptr, *sampleRate = nullptr, *channels = nullptr;
    QLineEdit *width = nullptr, *height = nullptr;
    QToolButton* keepRatio = nullptr;
};

// Each case with settings of its own.
class ProjectSettings : public ShellTest::Fixture
{
};

Values with(std::function<void(Values&)> const& change)
{
    Values values;
    change(values);
    return values;
}

TEST_F(ProjectSettings, ShowsTheProjectAndStoresWhatIsShownOnOk)
{
    struct Case
    {
        const char* what;
        Values start;
        bool keepRatio;
        std::function<void(Rig&)> act;
        // Shown after the action, before OK: frame-size entry, width, height, frame rate, sample rate, channels.
        QStringList shown;
        Values stored;
    };
    const QString stereo = QStringLiteral("Stereo");
    const Case cases[] = {
        {"an odd size inside the ranges is evened and its preset picked", with([](Values& v) {
             v.width = 1921;
             v.height = 1081;
         }),
            false, {}, {"1920x1080 (16:9)", "1920", "1080", "29.97", "44100", stereo}, Values()},
        {"a size of no preset shows Custom, and picking Custom keeps it", with([](Values& v) {
             v.width = 1000;
             v.height = 600;
         }),
            true, [](Rig& rig) { rig.dialog->settingsWidget()->displayResolution(rig.geometry->count() - 1); },
            {"Custom", "1000", "600", "29.97", "44100", stereo}, with([](Values& v) {
                v.width = 1000;
                v.height = 600;
            })},
        {"picking a preset, then Custom, keeps the preset's size", Values(), true,
            [](Rig& rig) {
                rig.geometry->setCurrentIndex(1);
                rig.geometry->setCurrentIndex(rig.geometry->count() - 1);
            },
            {"Custom", "640", "480", "29.97", "44100", stereo}, with([](Values& v) {
                v.width = 640;
                v.height = 480;
            })},
        {"a typed width below the range is raised to it", Values(), false,
            [](Rig& rig) { Rig::type(rig.width, "100"); }, {"Custom", "160", "1080", "29.97", "44100", stereo},
            with([](Values& v) { v.width = 160; })},
        {"keep-ratio gives the height of the reference's shape, evened", with([](Values& v) {
             v.width = 1280;
             v.height = 720;
         }),
            true, [](Rig& rig) { Rig::type(rig.width, "1000"); }, {"Custom", "1000", "562", "29.97", "44100", stereo},
            with([](Values& v) {
                v.width = 1000;
                v.height = 562;
            })},
        {"keep-ratio off: a typed height changes only the height", Values(), false,
            [](Rig& rig) { Rig::type(rig.height, "721"); }, {"Custom", "1920", "720", "29.97", "44100", stereo},
            with([](Values& v) { v.height = 720; })},
        {"60/2 is reduced to the 30 entry", with([](Values& v) {
             v.rateN = 60;
             v.rateD = 2;
         }),
            false, {}, {"1920x1080 (16:9)", "1920", "1080", "30", "44100", stereo}, with([](Values& v) {
                v.rateN = 30;
                v.rateD = 1;
            })},
        {"rates, layout and mode of the lists are shown and kept", with([](Values& v) {
             v.sampleRate = 8000;
             v.layout = Vorlix::Conf::ChannelLayout5_1;
             v.mode = Media::Video::Crop;
         }),
            false, {}, {"1920x1080 (16:9)", "1920", "1080", "29.97", "8000", "5.1"}, with([](Values& v) {
                v.sampleRate = 8000;
                v.layout = Vorlix::Conf::ChannelLayout5_1;
                v.mode = Media::Video::Crop;
            })},
        {"a frame rate, sample rate and layout of no list are shown as they are and kept", with([](Values& v) {
             v.rateN = 48;
             v.rateD = 1;
             v.sampleRate = 96000;
             v.layout = Vorlix::Conf::ChannelLayoutQuad;
         }),
            false, {},
            {"1920x1080 (16:9)", "1920", "1080", "48", "96000",
                Format::Details::layoutName(Vorlix::Conf::ChannelLayoutQuad)},
            with([](Values& v) {
                v.rateN = 48;
                v.rateD = 1;
                v.sampleRate = 96000;
                v.layout = Vorlix::Conf::ChannelLayoutQuad;
            })},
        {"a rate of no list, then a listed one picked: the picked one is stored", with([](Values& v) {
             v.rateN = 48;
             v.rateD = 1;
         }),
            false, [](Rig& rig) { rig.fps->setCurrentIndex(7); },
            {"1920x1080 (16:9)", "1920", "1080", "25", "44100", stereo}, with([](Values& v) {
                v.rateN = 25;
                v.rateD = 1;
            })},
        {"a stored size outside the ranges is kept", with([](Values& v) {
             v.width = 4;
             v.height = 4;
         }),
            true, {}, {"Custom", "4", "4", "29.97", "44100", stereo}, with([](Values& v) {
                v.width = 4;
                v.height = 4;
            })},
        {"a stored size outside the ranges stays when the fields are only passed through", with([](Values& v) {
             v.width = 5000;
             v.height = 4;
         }),
            false,
            [](Rig& rig) {
                rig.show();
                rig.width->setFocus();
                rig.height->setFocus();
                rig.sampleRate->setFocus();
            },
            {"Custom", "5000", "4", "29.97", "44100", stereo}, with([](Values& v) {
                v.width = 5000;
                v.height = 4;
            })},
        {"a stored size outside the ranges, once edited, is clamped and evened", with([](Values& v) {
             v.width = 4;
             v.height = 4;
         }),
            false, [](Rig& rig) { Rig::type(rig.width, "1001"); }, {"Custom", "1000", "128", "29.97", "44100", stereo},
            with([](Values& v) {
                v.width = 1000;
                v.height = 128;
            })},
        {"a width still being typed at OK is applied with its keep-ratio height", with([](Values& v) {
             v.width = 1280;
             v.height = 720;
         }),
            true,
            [](Rig& rig) {
                rig.show();
                rig.width->setFocus();
                ASSERT_TRUE(rig.width->hasFocus());
                rig.width->selectAll();
                QTest::keyClicks(rig.width, "1000");
            },
            {"1280x720 (16:9)", "1000", "720", "29.97", "44100", stereo}, with([](Values& v) {
                v.width = 1000;
                v.height = 562;
            })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig(c.start, c.keepRatio);
        ASSERT_TRUE(rig.complete());
        if (c.act)
            c.act(rig);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ((QStringList {rig.geometry->currentText(), rig.width->text(), rig.height->text(),
                      rig.fps->currentText(), rig.sampleRate->currentText(), rig.channels->currentText()}),
            c.shown);
        rig.press(QDialogButtonBox::Ok);
        EXPECT_EQ(rig.dialog->result(), QDialog::Accepted);
        EXPECT_EQ(valuesOf(*rig.timeline), c.stored);
    }
}

TEST_F(ProjectSettings, OkCommitsSoundBeforePictureEvenWithoutEdits)
{
    Rig rig(Values(), true);
    ASSERT_TRUE(rig.complete());
    rig.press(QDialogButtonBox::Ok);
    EXPECT_EQ(rig.watcher.log, (std::vector<std::string> {"timeline", "audio", "video"}));
    EXPECT_EQ(valuesOf(*rig.timeline), Values());
}

TEST_F(ProjectSettings, CancelStoresNothingButRemembersTheKeepRatioToggle)
{
    for (bool keepRatio : {true, false}) {
        SCOPED_TRACE(keepRatio ? "on, toggled off" : "off, toggled on");
        Values const start = with([](Values& v) {
            v.width = 1280;
            v.height = 720;
        });
        {
            Rig rig(start, keepRatio);
            ASSERT_TRUE(rig.complete());
            EXPECT_EQ(rig.keepRatio->isChecked(), keepRatio);
            EXPECT_EQ(rig.keepRatio->toolTip(), keepRatio ? "Set custom values" : "Scale proportionally");
            QTest::mouseClick(rig.keepRatio, Qt::LeftButton);
            EXPECT_EQ(rig.keepRatio->toolTip(), keepRatio ? "Scale proportionally" : "Set custom values");
            rig.geometry->setCurrentIndex(0);
            rig.press(QDialogButtonBox::Cancel);
            EXPECT_EQ(rig.dialog->result(), QDialog::Rejected);
            EXPECT_TRUE(rig.watcher.log.empty());
            EXPECT_EQ(valuesOf(*rig.timeline), start);
        }
        EXPECT_EQ(Settings::keepVideoAspect(), !keepRatio);
    }
}

TEST_F(ProjectSettings, TheSizeSettlesInsideTheRangesAndIsAnnounced)
{
    struct Case
    {
        int width, height;
        QPair<int, int> settled;
        const char* entry;
    };
    const Case cases[] = {
        {1921, 1081, {1920, 1080}, "1920x1080 (16:9)"},
        {5000, 5000, {4096, 2160}, "4096x2160 (256:135)"},
        {0, 0, {160, 128}, "Custom"},
        {321, 241, {320, 240}, "320x240 (4:3)"},
    };
    Rig rig(Values(), false);
    ASSERT_TRUE(rig.complete());
    ProjectSettingsWidget* widget = rig.dialog->settingsWidget();
    qRegisterMetaType<QPair<int, int>>();
    QSignalSpy announced(widget, &ProjectSettingsWidget::geometryChanged);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        announced.clear();
        widget->selectResolution(c.width, c.height);
        // A preset reached is picked, which settles the size once more on the way.
        ASSERT_GE(announced.size(), 1);
        EXPECT_EQ((announced.back()[0].value<QPair<int, int>>()), c.settled);
        EXPECT_EQ(rig.geometry->currentText(), c.entry);
        EXPECT_EQ(rig.width->text().toInt(), c.settled.first);
        EXPECT_EQ(rig.height->text().toInt(), c.settled.second);
    }
    // The range check refuses a digit that makes the height longer than 2160; one as long is lowered to it.
    rig.height->setText("2160");
    rig.height->setCursorPosition(4);
    QTest::keyClick(rig.height, Qt::Key_5);
    EXPECT_EQ(rig.height->text(), "2160");
    Rig::type(rig.height, "2161");
    EXPECT_EQ(rig.height->text(), "2160");
}

} // namespace
