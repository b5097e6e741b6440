#include "WindowRig.h"

#include "gui/ProjectSettingsDialog.h"

#include "Media/View.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPoint>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Adds the timeline, keeps its picture and sound settings as their owner, and counts the changes of
// the timeline and of those settings.
class Watcher : public Timeline::View, public Media::View<Media::Video>, public Media::View<Media::Audio>
{
public:
    Watcher()
        : PubSub::Agent("ProjectSettingsDialogTest::Watcher")
    { }

    Timeline::Object const* addTimeline(int width, int height, int rateN, int rateD, int sampleRate)
    {
        Timeline::Object const* added = nullptr;
        {
            Message::View<Timeline::Object>::SetterChain chain(
                static_cast<Message::View<Timeline::Object>*>(this), nullptr);
            chain->width = width;
            chain->height = height;
            chain->frameRateN = rateN;
            chain->frameRateD = rateD;
            chain->sampleRate = sampleRate;
            added = chain.edited();
        }
        Media::View<Media::Video>::doAdd(const_cast<Timeline::Object*>(added), true);
        Media::View<Media::Audio>::doAdd(const_cast<Timeline::Object*>(added), true);
        return added;
    }

    ~Watcher() override
    {
        for (auto const& entry : Media::View<Media::Video>::knownObjects())
            Media::View<Media::Video>::forget(entry.first);
        for (auto const& entry : Media::View<Media::Audio>::knownObjects())
            Media::View<Media::Audio>::forget(entry.first);
    }

    int timelineChanges = 0;
    int videoChanges = 0;
    int audioChanges = 0;

protected:
    using Timeline::View::timelineChanged;
    void timelineChanged(
        Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after) override
    {
        Timeline::View::timelineChanged(timeline, before, after);
        ++timelineChanges;
    }
    using Media::View<Media::Video>::videoChanged;
    using Media::View<Media::Audio>::audioChanged;
    void videoChanged(Media::Video const*, Media::Video const*) override { ++videoChanges; }
    void audioChanged(Media::Audio const*, Media::Audio const*) override { ++audioChanges; }
};

struct Settings
{
    int width, height, rateN, rateD, sampleRate;
};

bool operator==(Settings const& a, Settings const& b)
{
    return a.width == b.width && a.height == b.height && a.rateN == b.rateN && a.rateD == b.rateD
        && a.sampleRate == b.sampleRate;
}

void PrintTo(Settings const& s, std::ostream* out)
{
    *out << s.width << "x" << s.height << " " << s.rateN << "/" << s.rateD << " " << s.sampleRate << " Hz";
}

TEST(ProjectSettingsDialog, ShowsTheRecordsAndAppliesOnlyWhatWasEditedOnOk)
{
    struct Case
    {
        const char* what;
        Settings start;
        bool giveVideo, giveAudio;
        std::optional<QSize> size;
        std::optional<QPoint> frameRate;
        std::optional<int> sampleRate;
        bool ok;
        Settings expected;
        int timelineChanges, videoChanges, audioChanges;
        QString shownRate;
    };
    const Settings hd {1920, 1080, 30000, 1001, 44100};
    const Case cases[] = {
        {"every row edited and OK", hd, true, true, QSize(1280, 720), QPoint(25, 1), 48000, true,
            {1280, 720, 25, 1, 48000}, 1, 1, 1, "29.97"},
        {"edits cancelled", hd, true, true, QSize(640, 360), QPoint(60, 1), 22050, false, hd, 0, 0, 0, "29.97"},
        {"OK without edits changes nothing", hd, true, true, {}, {}, {}, true, hd, 0, 0, 0, "29.97"},
        {"only the sample rate edited", hd, true, true, {}, {}, 32000, true, {1920, 1080, 30000, 1001, 32000}, 1, 0, 1,
            "29.97"},
        {"a frame rate not offered is shown and kept", {720, 576, 12, 1, 8000}, true, true, QSize(720, 480), {}, {},
            true, {720, 480, 12, 1, 8000}, 1, 1, 0, "12"},
        {"no video record: its rows are off and the sound still applies", hd, false, true, {}, {}, 48000, true,
            {1920, 1080, 30000, 1001, 48000}, 1, 0, 1, "23.976"},
        {"no records: OK is harmless", hd, false, false, {}, {}, {}, true, hd, 0, 0, 0, "23.976"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShellTest::WindowRig rig;
        Watcher watcher;
        Timeline::Object const* timeline
            = watcher.addTimeline(c.start.width, c.start.height, c.start.rateN, c.start.rateD, c.start.sampleRate);
        ASSERT_TRUE(timeline);
        watcher.timelineChanges = 0;

        ProjectSettingsDialog dialog(nullptr);
        dialog.setSources(c.giveVideo ? timeline : nullptr, c.giveAudio ? timeline : nullptr);
        auto* width = dialog.findChild<QSpinBox*>("widthSpinBox");
        auto* height = dialog.findChild<QSpinBox*>("heightSpinBox");
        auto* frameRate = dialog.findChild<QComboBox*>("frameRateComboBox");
        auto* sampleRate = dialog.findChild<QComboBox*>("sampleRateComboBox");
        ASSERT_TRUE(width && height && frameRate && sampleRate);
        EXPECT_EQ(width->isEnabled(), c.giveVideo);
        EXPECT_EQ(frameRate->isEnabled(), c.giveVideo);
        EXPECT_EQ(sampleRate->isEnabled(), c.giveAudio);
        EXPECT_EQ(frameRate->currentText(), c.shownRate);
        if (c.giveVideo) {
            EXPECT_EQ(width->value(), c.start.width);
        }

        if (c.size) {
            width->setValue(c.size->width());
            height->setValue(c.size->height());
        }
        if (c.frameRate)
            frameRate->setCurrentIndex(frameRate->findData(*c.frameRate));
        if (c.sampleRate)
            sampleRate->setCurrentIndex(sampleRate->findData(*c.sampleRate));
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_TRUE(buttons);
        buttons->button(c.ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        EXPECT_EQ(dialog.result(), c.ok ? QDialog::Accepted : QDialog::Rejected);

        EXPECT_EQ((Settings {timeline->width, timeline->height, timeline->frameRateN, timeline->frameRateD,
                      timeline->sampleRate}),
            c.expected);
        EXPECT_EQ(watcher.timelineChanges, c.timelineChanges);
        EXPECT_EQ(watcher.videoChanges, c.videoChanges);
        EXPECT_EQ(watcher.audioChanges, c.audioChanges);
    }
}

} // namespace
