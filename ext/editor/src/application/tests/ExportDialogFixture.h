#pragma once

// The export dialog over the real export road: the editor's media, source and composition controllers render
// a timeline of a generated clip, and the real job writes the file.
#include <QTest>

#include <memory>

#include "CompositionRig.h"
#include "CompositionTestSupport.h"
#include "MediaTestSupport.h"

#include "Composition/Controller.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Effect/Helper.h"
#include "ExportJobFixture.h"
#include "MediaSource/SourceController.h"
#include "Resource/Controller.h"
#include "Settings.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "effects/SettingsFactory.h"
#include "gui/ExportDialog.h"
#include "gui/ExportResultDialog.h"
#include "transitions/SettingsFactory.h"

#include <libApplication/Application.h>

class ExportDialogFixture : public ExportTest::ExportJob, protected CompositionTest::ExportControllers
{
protected:
    void SetUp() override
    {
        ExportJob::SetUp();
        ExportResultDialog::setSoundPlayer([](QString const&) {});
        Settings::setOpenOutputAfterExport(false);
        timeline.width = 320;
        timeline.height = 240;
        timeline.frameRateN = 25;
        timeline.frameRateD = 1;
        timeline.sampleRate = 44100;
        timeline.channelLayout = Vorlix::Conf::ChannelLayoutStereo;
        timeline.sampleFormat = Vorlix::Conf::SampleFormatS16;
        audioClip.type = Timeline::Clip::AudioClip;
        videoClip.type = Timeline::Clip::VideoClip;
    }

    void TearDown() override
    {
        dialog.reset();
        ExportResultDialog::setSoundPlayer(nullptr);
        Vorlix::App::Application::SetSettingsManager(nullptr);
    }

    // A timeline of `ms` of a generated clip, picture and sound, with an audio clip among its clips when asked.
    void compose(long long ms, bool withAudioClip = true, double clipSeconds = 3.0)
    {
        Klipwerk::Test::VideoSpec spec;
        spec.durationSec = clipSeconds;
        Media::File* file = files.open(Klipwerk::Test::TestMedia::video(spec));
        ASSERT_TRUE(files.waitDone(file));
        ASSERT_TRUE(file->isOpened && !file->videoTracks.empty() && !file->audioTracks.empty());
        Composition::Object* composition = clipTimeline.compose(&timeline, &timeline);
        clipTimeline.setLength(composition, ms);
        Composition::Range* picture = clipTimeline.range(composition, 0, ms, 16);
        videoSource.source = file->videoTracks.front();
        videoSource.to = ms;
        videoSource.sourceDuration = file->length;
        clipTimeline.link(picture, &videoSource);
        Composition::Range* tone = clipTimeline.range(composition, 0, ms, 64);
        audioSource.source = file->audioTracks.front();
        audioSource.to = ms;
        audioSource.sourceDuration = file->length;
        clipTimeline.link(tone, &audioSource);
        timeline.composition = composition;
        timeline.clips[&videoClip] = {};
        if (withAudioClip)
            timeline.clips[&audioClip] = {};
    }

    // A timeline with only a composition range of `ms` (no media): enough for the dialog's summary and checks.
    void describe(long long ms, bool withAudioClip = true)
    {
        bareComposition.video = &timeline;
        bareComposition.audio = &timeline;
        range.from = 0;
        range.to = ms;
        bareComposition.range = &range;
        timeline.composition = &bareComposition;
        timeline.clips.clear();
        timeline.clips[&videoClip] = {};
        if (withAudioClip)
            timeline.clips[&audioClip] = {};
    }

    // A dialog whose views observe the fixture's timeline.
    ExportDialog& makeDialog()
    {
        dialog = std::make_unique<ExportDialog>(nullptr);
        dialog->timelineObserve(&timeline);
        dialog->videoObserve(&timeline);
        dialog->audioObserve(&timeline);
        return *dialog;
    }

    Ui_ExportDialog& ui() { return *dialog->ui(); }

    MediaTest::FileRequester files;
    CompositionTest::ClipTimeline clipTimeline;
    Media::Source<Media::Video> videoSource;
    Media::Source<Media::Audio> audioSource;
    Composition::Object bareComposition;
    Composition::Range range;
    Timeline::Object timeline;
    Timeline::Clip audioClip;
    Timeline::Clip videoClip;
    std::unique_ptr<ExportDialog> dialog;
};
