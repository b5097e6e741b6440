#include "Device/Output.h"
#include "Device/View.h"
#include "Film/Object.h"
#include "Film/View.h"
#include "Media/File.h"
#include "Media/Video.h"
#include "Media/View.h"
#include "Overlay/Preset.h"
#include "Preview/Object.h"
#include "Preview/View.h"
#include "Stream/Object.h"
#include "Stream/View.h"

#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using Trace = std::vector<std::string>;

// Runs edits of one owned record while a view observes it, and returns each edit's hooks.
template <class Record, class TraceView> struct FieldBench
{
    Record record;
    Message::View<Record> owner;
    TraceView view;

    template <class Edit> Trace run(Edit edit)
    {
        view.trace.clear();
        {
            auto chain = owner.change(&record);
            edit(*chain);
        }
        return view.trace;
    }
};

class FileTrace : public Media::View<Media::File>
{
public:
    Trace trace;

protected:
    void fileOpened() override { trace.push_back("opened"); }
    void fileClosed() override { trace.push_back("closed"); }
    void fileFailed() override { trace.push_back("failed"); }
};

TEST(FieldView, MediaFileReportsOpenedClosedAndFailed)
{
    FieldBench<Media::File, FileTrace> bench;
    bench.record.isOpened = true;
    bench.record.isFailed = true;
    bench.owner.doAdd(&bench.record, true);
    bench.view.fileObserve(&bench.record);
    EXPECT_EQ(bench.view.trace, (Trace {"opened", "failed"}));
    EXPECT_TRUE(bench
                    .run([](Media::File& f) {
                        f.isFailed = false;
                        f.isOpening = true;
                    })
                    .empty());
    bench.view.trace.clear();
    bench.view.fileForget(&bench.record);
    EXPECT_EQ(bench.view.trace, (Trace {"closed"}));
}

class FilmTrace : public Film::View
{
public:
    Trace trace;

protected:
    void expectedDurationChanged(Film::Object const*, long long v) override
    {
        trace.push_back("duration " + std::to_string(v));
    }
    void fitToAudioChanged(Film::Object const*, bool v) override { trace.push_back("fit " + std::to_string(v)); }
    void audioBalanceChanged(Film::Object const*, int v) override { trace.push_back("balance " + std::to_string(v)); }
};

TEST(FieldView, FilmReportsPreviousValues)
{
    FieldBench<Film::Object, FilmTrace> bench;
    bench.record.expectedDuration = 60000;
    bench.owner.doAdd(&bench.record, true);
    bench.view.filmObserve(&bench.record);
    EXPECT_EQ(bench.run([](Film::Object& f) { f.expectedDuration = 90000; }), (Trace {"duration 60000"}));
    EXPECT_EQ(bench.run([](Film::Object& f) {
        f.fitDurationToAudio = true;
        f.audioBalance = 40;
        f.clipBindings.clear();
    }),
        (Trace {"fit 0", "balance 0"}));
}

template <class M, class I> class StreamTrace : public Stream::View<M, I>
{
public:
    Trace trace;

protected:
    using StreamType = Stream::Object<M, I>;
    void sourceChanged() override { trace.push_back("source"); }
    void versionChanged() override { trace.push_back("version"); }
    void isUsing(StreamType const* stream, bool v) override
    {
        trace.push_back("isUsing(s," + std::to_string(v) + ")");
        Stream::View<M, I>::isUsing(stream, v);
    }
    void isUsing(bool v) override { trace.push_back("isUsing(" + std::to_string(v) + ")"); }
    void isAvailable(bool v) override { trace.push_back("isAvailable(" + std::to_string(v) + ")"); }
};

TEST(FieldView, StreamPassesNewValues)
{
    using Bench = FieldBench<Stream::VideoObject, StreamTrace<Media::Video, Vorlix::Proc::IStreamVideo>>;
    Bench bench;
    Media::Video source;
    bench.owner.doAdd(&bench.record, true);
    bench.view.streamObserve(&bench.record);
    EXPECT_EQ(bench.run([](Stream::VideoObject& s) { s.isUsing = true; }), (Trace {"isUsing(s,1)", "isUsing(1)"}));
    EXPECT_EQ(bench.run([&source](Stream::VideoObject& s) {
        s.source = &source;
        s.version = 3;
        s.isAvailable = true;
        s.from = 10;
        s.previewTime = 5;
    }),
        (Trace {"source", "version", "isAvailable(1)"}));
}

class VideoOutputTrace : public Device::View<Device::Output<Media::Video>>
{
public:
    Trace trace;

protected:
    void playbackChanged() override { trace.push_back("playback"); }
    void paddingChanged() override { trace.push_back("padding"); }
    void geometryChanged() override { trace.push_back("geometry"); }
    void fullScreenChanged() override { trace.push_back("fullScreen"); }
    void deviceInitialized() override { trace.push_back("initialized"); }
};

class AudioOutputTrace : public Device::View<Device::Output<Media::Audio>>
{
public:
    Trace trace;

protected:
    void volumeChanged() override { trace.push_back("volume"); }
};

TEST(FieldView, OutputsReportChangedProperties)
{
    FieldBench<Device::Output<Media::Video>, VideoOutputTrace> video;
    video.owner.doAdd(&video.record, true);
    video.view.outputObserve(&video.record);
    using VideoOut = Device::Output<Media::Video>;
    EXPECT_EQ(video.run([](VideoOut& o) { o.width = 640; }), (Trace {"geometry"}));
    EXPECT_EQ(video.run([](VideoOut& o) {
        o.width = 320;
        o.height = 200;
        o.paddingColor = 7;
        o.fullScreen = true;
        o.initialized = true;
    }),
        (Trace {"padding", "geometry", "fullScreen", "initialized"}));
    EXPECT_TRUE(video.run([](VideoOut& o) { o.initialized = false; }).empty());

    FieldBench<Device::Output<Media::Audio>, AudioOutputTrace> audio;
    audio.record.volume = std::numeric_limits<double>::quiet_NaN();
    audio.owner.doAdd(&audio.record, true);
    audio.view.outputObserve(&audio.record);
    EXPECT_EQ(audio.view.trace, (Trace {"volume"}));
    // NaN differs from itself: a change of nothing still reports the volume.
    EXPECT_EQ(audio.run([](Device::Output<Media::Audio>&) {}), (Trace {"volume"}));
}

class PreviewTrace : public Preview::View<Overlay::Preset>
{
public:
    Trace trace;
    std::vector<Overlay::Preset const*> targets;
    std::vector<Composition::Object const*> compositions;

protected:
    void targetChanged(Preview::OverlayPreview const*, Overlay::Preset const* previous) override
    {
        targets.push_back(previous);
    }
    void compositionChanged(Preview::OverlayPreview const*, Composition::Object const* previous) override
    {
        compositions.push_back(previous);
    }
};

TEST(FieldView, PreviewReportsPreviousPointers)
{
    Overlay::Preset first, second;
    FieldBench<Preview::OverlayPreview, PreviewTrace> bench;
    bench.record.target = &first;
    bench.owner.doAdd(&bench.record, true);
    bench.view.previewObserve(&bench.record);
    bench.run([&second](Preview::OverlayPreview& p) {
        p.target = &second;
        p.duration = 5;
    });
    EXPECT_EQ(bench.view.targets, (std::vector<Overlay::Preset const*> {nullptr, &first}));
    EXPECT_TRUE(bench.view.compositions.empty());
}

} // namespace
