#include "CompositionRig.h"
#include "CompositionTestSupport.h"
#include "MediaTestSupport.h"

#include "transitions/Presets.h"
#include "transitions/Registrator.h"
#include "transitions/SettingsFactory.h"

#include "Composition/Controller.h"
#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "Effect/Helper.h"
#include "Media/File.h"
#include "Media/Video.h"
#include "MediaSource/SourceController.h"
#include "effects/SettingsFactory.h"

#include <formatconf/PixFmt.h>
#include <procbase/IDataVideo.h>

#include <gtest/gtest.h>

#include <QColor>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace CompositionTest;
using Vorlix::RefPtr;
namespace Proc = Vorlix::Proc;

namespace {

using Container = EditorCollection::Container<Transition::Object>;

constexpr int kWidth = 160;
constexpr int kHeight = 90;

// A blue picture with a red upright band over its middle 72 columns; lossless RGB, so the colours
// reach the composition as they were made.
QString bandClip()
{
    return Klipwerk::Test::TestMedia::generate("transition-road-band-gbrp.mkv",
        {"-f", "lavfi", "-i",
            QString("color=c=blue:s=%1x%2:r=25:d=6,drawbox=x=44:y=0:w=72:h=%2:color=red:t=fill")
                .arg(kWidth)
                .arg(kHeight),
            "-c:v", "ffv1", "-pix_fmt", "gbrp"});
}

QString greenClip()
{
    return Klipwerk::Test::TestMedia::generate("transition-road-green-gbrp.mkv",
        {"-f", "lavfi", "-i", QString("color=c=lime:s=%1x%2:r=25:d=6").arg(kWidth).arg(kHeight), "-c:v", "ffv1",
            "-pix_fmt", "gbrp"});
}

// What the collection browsers do before the catalogue registers: create the collection.
class Browser : public EditorCollection::View<Transition::Object>
{
public:
    Browser()
    {
        container = new Container;
        container->collectionId = EditorCollection::CollectionID::TRANSITIONS;
        doAdd(container, false);
    }
    ~Browser() override { doRemove(container); }

    Transition::Object const* item(std::string const& tag) const
    {
        for (Transition::Object const* item : container->items) {
            if (item->tag == tag)
                return item;
        }
        return nullptr;
    }

    Container* container;
};

struct Pixel
{
    int red, green, blue;
};

// Where a probe looks (fractions of the picture) and what it should find there.
struct Probe
{
    double x, y;
    Pixel expected;
};

struct Moment
{
    long long ms;
    std::vector<Probe> probes;
};

struct Road
{
    std::string preset;
    std::vector<Moment> moments;
};

constexpr Pixel kBlue {0, 0, 255};
constexpr Pixel kRed {255, 0, 0};
constexpr Pixel kGreen {0, 255, 0};
// Both pictures' colours, half each.
constexpr Pixel kRedGreen {128, 128, 0};

// The editor's controllers in start-up order, and the catalogue registered into its collection.
class TransitionComposition : public ::testing::Test, protected CompositionTest::Controllers
{
protected:
    TransitionComposition()
    {
        // Every preset, whatever the shipped lists let into the program's collection.
        registrator.registerTransitions({}, {});
    }

    // The picture of a new composition: each has its own, as a player asks for it.
    Media::Video const* output()
    {
        outputs.push_back(std::make_unique<Media::Video>());
        Media::Video* video = outputs.back().get();
        video->width = kWidth;
        video->height = kHeight;
        video->frameRateN = 25;
        video->frameRateD = 1;
        return video;
    }

    Media::File* open(QString const& path)
    {
        Media::File* file = files.open(path);
        EXPECT_TRUE(files.waitDone(file));
        EXPECT_TRUE(file->isOpened);
        return file;
    }

    Media::Source<Media::Video>* videoSource(Media::File const* file, long long from, long long to)
    {
        auto* source = new Media::Source<Media::Video>;
        source->source = file->videoTracks.front();
        source->from = from;
        source->to = to;
        source->sourceDuration = file->length;
        videoSources.emplace_back(source);
        return source;
    }

    static RefPtr<Proc::IDataVideo> frameAt(Stream::VideoObject const* request, long long ms)
    {
        RefPtr<Proc::IStreamVideo> const stream = request->impl;
        stream->RequestSeek(ms * 1000, nullptr);
        stream->DoSeek();
        return stream->Read();
    }

    // Opaque pictures: premultiplied BGRA is plain BGRA.
    static Pixel pixelOf(Proc::IDataVideo const& frame, double fx, double fy)
    {
        int const x = static_cast<int>(fx * frame.GetWidth());
        int const y = static_cast<int>(fy * frame.GetHeight());
        std::uint8_t const* p = frame.GetPlaneData(0) + y * frame.GetLineSize(0) + x * 4;
        return {p[2], p[1], p[0]};
    }

    MediaTest::FileRequester files;
    EditorCollection::Controller<Transition::Object> collections;
    Browser browser;
    Transition::Registrator registrator;
    std::vector<std::unique_ptr<Media::Video>> outputs;
    std::vector<std::unique_ptr<Media::Source<Media::Video>>> videoSources;
    ClipTimeline timeline;
    VideoPlayer player;
};

// A clip ends at 3 s, the next starts at 2 s, and the catalogue's preset mixes the overlap: the
// outgoing picture before it, the incoming one after it, and the preset's own mix in its middle.
TEST_F(TransitionComposition, PresetsMixTheOverlapOfTwoClipsInTheComposedPicture)
{
    Road const roads[] = {
        // The bottom right corner lifts towards the top left: halfway, the incoming picture shows
        // where the page has left (also over the outgoing band), the outgoing one still lies flat in
        // the bottom left corner.
        {Transition::Preset::PageturnLeftUp,
            {{1000, {{0.05, 0.9, kBlue}, {0.5, 0.95, kRed}, {0.95, 0.9, kBlue}}},
                {2500, {{0.05, 0.9, kBlue}, {0.5, 0.95, kGreen}, {0.95, 0.9, kGreen}}},
                {4000, {{0.05, 0.9, kGreen}, {0.5, 0.95, kGreen}, {0.95, 0.9, kGreen}}}}},
        // Halfway both pictures show, the outgoing one zoomed in: its band has grown over columns
        // that showed blue before (a plain dissolve would mix blue there).
        {Transition::Preset::ZoomIn,
            {{1000, {{0.05, 0.5, kBlue}, {0.22, 0.5, kBlue}, {0.5, 0.5, kRed}}},
                {2500, {{0.5, 0.5, kRedGreen}, {0.22, 0.5, kRedGreen}}},
                {4000, {{0.05, 0.5, kGreen}, {0.22, 0.5, kGreen}, {0.5, 0.5, kGreen}}}}},
    };

    Media::File* outgoingFile = open(bandClip());
    Media::File* incomingFile = open(greenClip());
    ASSERT_FALSE(outgoingFile->videoTracks.empty());
    ASSERT_FALSE(incomingFile->videoTracks.empty());

    for (Road const& road : roads) {
        SCOPED_TRACE(road.preset);
        Transition::Object const* transition = browser.item(road.preset);
        ASSERT_NE(transition, nullptr);

        Composition::Object* composition = timeline.compose(output());
        timeline.setLength(composition, 5000);
        Composition::Range* outgoing = timeline.range(composition, 0, 3000, 16, 0);
        Composition::Range* incoming = timeline.range(composition, 2000, 5000, 16, 1);
        timeline.link(outgoing, videoSource(outgoingFile, 0, 3000));
        timeline.link(incoming, videoSource(incomingFile, 0, 3000));
        timeline.link(timeline.range(composition, 2000, 3000, 16), transition);

        auto const* video = player.request(composition->video);
        ASSERT_TRUE(player.waitAvailable(video));
        for (Moment const& moment : road.moments) {
            SCOPED_TRACE(moment.ms);
            RefPtr<Proc::IDataVideo> const frame = frameAt(video, moment.ms);
            ASSERT_TRUE(frame);
            ASSERT_EQ(frame->GetPixelFormat(), Vorlix::PixFmt::BGRA);
            ASSERT_EQ(frame->GetWidth(), static_cast<unsigned>(kWidth));
            for (Probe const& probe : moment.probes) {
                SCOPED_TRACE(testing::Message() << probe.x << ", " << probe.y);
                Pixel const seen = pixelOf(*frame, probe.x, probe.y);
                EXPECT_NEAR(seen.red, probe.expected.red, 40);
                EXPECT_NEAR(seen.green, probe.expected.green, 40);
                EXPECT_NEAR(seen.blue, probe.expected.blue, 40);
            }
        }
    }
}

} // namespace
