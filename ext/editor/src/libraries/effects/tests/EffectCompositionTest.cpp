#include "CompositionRig.h"
#include "CompositionTestSupport.h"
#include "EffectTestSupport.h"
#include "MediaTestSupport.h"

#include "effects/Registrator.h"
#include "effects/SettingsFactory.h"
#include "effects/VideoRecords.h"

#include "Composition/Controller.h"
#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "Effect/Helper.h"
#include "Media/File.h"
#include "Media/Video.h"
#include "MediaSource/SourceController.h"
#include "transitions/SettingsFactory.h"

#include <formatconf/PixFmt.h>
#include <procbase/IDataVideo.h>

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace CompositionTest;
using Vorlix::RefPtr;
namespace Proc = Vorlix::Proc;

namespace {

using EffectTests::Browser;

using Container = EditorCollection::Container<Effect::Object>;

constexpr int kWidth = 160;
constexpr int kHeight = 90;

using Picture = std::vector<std::uint8_t>;

// Moving colour bars, gradients and edges; lossless, so the colours reach the composition as made.
QString busyClip()
{
    return Klipwerk::Test::TestMedia::generate("effect-road-testsrc2-160x90.mkv",
        {"-f", "lavfi", "-i", QString("testsrc2=s=%1x%2:r=25:d=3").arg(kWidth).arg(kHeight), "-c:v", "ffv1", "-pix_fmt",
            "bgr0"});
}

// The same, upright: the project shows it between bars.
QString uprightClip()
{
    return Klipwerk::Test::TestMedia::generate("effect-road-testsrc2-90x160.mkv",
        {"-f", "lavfi", "-i", QString("testsrc2=s=%1x%2:r=25:d=3").arg(kHeight).arg(kWidth), "-c:v", "ffv1", "-pix_fmt",
            "bgr0"});
}

// The kinds whose settings come straight from the record's parameters or from its preset.
std::set<uint32_t> const directKinds {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 16, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
    28, 29, 30, 31, 35, 36, 37, 38, 39, 40, 41, 43, 47, 60, 11, 17, 44, 45, 46, 58, 59};

// The editor's controllers in start-up order, and the catalogue registered into its collection
// with the shipped lists, as the program publishes it.
class EffectComposition : public ::testing::Test, protected CompositionTest::Controllers
{
protected:
    EffectComposition() { registrator.registerVideoEffects(); }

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
        return file->isOpened && !file->videoTracks.empty() ? file : nullptr;
    }

    // The composed picture at `ms` of a composition of one 2 s clip of `file` carrying `effects`, as
    // rows of BGRA; empty when none came.
    Picture composed(Media::File const* file, Effect::EffectList const& effects, long long ms)
    {
        Composition::Object* composition = timeline.compose(output());
        timeline.setLength(composition, 2000);
        Composition::Range* range = timeline.range(composition, 0, 2000, 16, 0);
        auto* source = new Media::Source<Media::Video>;
        source->source = file->videoTracks.front();
        source->from = 0;
        source->to = 2000;
        source->sourceDuration = file->length;
        source->effects = effects;
        videoSources.emplace_back(source);
        timeline.link(range, source);
        auto const* video = player.request(composition->video);
        if (!player.waitAvailable(video))
            return {};
        RefPtr<Proc::IStreamVideo> const stream = video->impl;
        stream->RequestSeek(ms * 1000, nullptr);
        stream->DoSeek();
        RefPtr<Proc::IDataVideo const> const frame = stream->Read();
        EXPECT_TRUE(frame);
        if (!frame)
            return {};
        EXPECT_EQ(frame->GetPixelFormat(), Vorlix::PixFmt::BGRA);
        EXPECT_EQ(frame->GetWidth(), static_cast<unsigned>(kWidth));
        EXPECT_EQ(frame->GetHeight(), static_cast<unsigned>(kHeight));
        if (frame->GetPixelFormat() != Vorlix::PixFmt::BGRA || frame->GetWidth() != kWidth
            || frame->GetHeight() != kHeight)
            return {};
        Picture picture;
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t const* row = frame->GetPlaneData(0) + y * frame->GetLineSize(0);
            picture.insert(picture.end(), row, row + kWidth * 4);
        }
        return picture;
    }

    MediaTest::FileRequester files;
    EditorCollection::Controller<Effect::Object> collections;
    Browser browser;
    Effect::Registrator registrator;
    std::vector<std::unique_ptr<Media::Video>> outputs;
    std::vector<std::unique_ptr<Media::Source<Media::Video>>> videoSources;
    ClipTimeline timeline;
    VideoPlayer player;
};

// The share of pixels where some channel differs by more than a rounding's noise.
double changedShare(Picture const& a, Picture const& b)
{
    int changed = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        for (std::size_t c = 0; c < 4; ++c) {
            if (std::abs(int(a[i + c]) - int(b[i + c])) > 12) {
                ++changed;
                break;
            }
        }
    }
    return double(changed) / (kWidth * kHeight);
}

// The spread (standard deviation) of the brightness: a picture gone flat, black say, has none.
double brightnessSpread(Picture const& picture)
{
    double sum = 0;
    double squares = 0;
    std::size_t const pixels = picture.size() / 4;
    for (std::size_t i = 0; i + 3 < picture.size(); i += 4) {
        double const y = 0.114 * picture[i] + 0.587 * picture[i + 1] + 0.299 * picture[i + 2];
        sum += y;
        squares += y * y;
    }
    double const mean = sum / pixels;
    return std::sqrt(std::max(0.0, squares / pixels - mean * mean));
}

} // namespace

// Each preset the program publishes, put on a clip, shows in the composed picture: at least one
// pixel in two hundred visibly changes against the same clip without it, and the picture keeps
// its detail (none of them should leave a flat picture of the busy clip).
TEST_F(EffectComposition, EveryPublishedPresetChangesTheComposedPictureOfItsClip)
{
    Media::File* const landscape = open(busyClip());
    Media::File* const upright = open(uprightClip());
    ASSERT_TRUE(landscape && upright);
    long long const ms = 1000;
    Picture const plainLandscape = composed(landscape, {}, ms);
    Picture const plainUpright = composed(upright, {}, ms);
    ASSERT_FALSE(plainLandscape.empty() || plainUpright.empty());

    int tried = 0;
    for (Effect::Object const* preset : browser.container->items) {
        if (!directKinds.count(preset->id))
            continue;
        SCOPED_TRACE(preset->tag);
        ++tried;
        bool const uprightOnly = preset->id == Effect::FixVertVideo::TYPE_ID;
        Media::File const* file = uprightOnly ? upright : landscape;
        Picture const& plain = uprightOnly ? plainUpright : plainLandscape;
        Picture const picture = composed(file, {preset}, ms);
        if (picture.empty())
            continue;
        EXPECT_GE(changedShare(picture, plain), 0.005);
        EXPECT_GT(brightnessSpread(picture), 10.0);
    }
    EXPECT_GT(tried, 10);
}
