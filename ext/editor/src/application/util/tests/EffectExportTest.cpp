// A catalogue effect on a clip, through the export engine: the file holds the pictures the
// composition engine renders for the preview.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "CompositionRig.h"
#include "CompositionTestSupport.h"
#include "MediaTestSupport.h"

#include "Composition/Controller.h"
#include "Effect/Helper.h"
#include "MediaSource/SourceController.h"
#include "Resource/Controller.h"
#include "effects/Presets.h"
#include "effects/SettingsFactory.h"
#include "effects/VideoRecords.h"
#include "transitions/SettingsFactory.h"

#include <formatconf/PixFmt.h>
#include <procbase/IDataVideo.h>

#include "ExportJobFixture.h"

using namespace ExportTest;
using Vorlix::RefPtr;
namespace Proc = Vorlix::Proc;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

class EffectExport : public ExportJob, protected CompositionTest::ExportControllers
{
protected:
    void SetUp() override
    {
        ExportJob::SetUp();
        sound.sampleRate = 44100;
        sound.channelLayout = Vorlix::Conf::ChannelLayoutStereo;
        sound.sampleFormat = Vorlix::Conf::SampleFormatS16;
    }

    Media::Video* picture()
    {
        pictures.push_back(std::make_unique<Media::Video>());
        Media::Video* video = pictures.back().get();
        video->width = kWidth;
        video->height = kHeight;
        video->frameRateN = 25;
        video->frameRateD = 1;
        return video;
    }

    // One picture range and one sound range over the first `ms` of `file`; the picture carries `effects`.
    Composition::Object* timelineOf(Media::File const* file, long long ms, Effect::EffectList const& effects)
    {
        Composition::Object* composition = timeline.compose(picture(), &sound);
        timeline.setLength(composition, ms);
        videoSources.push_back(std::make_unique<Media::Source<Media::Video>>());
        Media::Source<Media::Video>* video = videoSources.back().get();
        video->source = file->videoTracks.front();
        video->to = ms;
        video->sourceDuration = file->length;
        video->effects = effects;
        timeline.link(timeline.range(composition, 0, ms, 16), video);
        audioSources.push_back(std::make_unique<Media::Source<Media::Audio>>());
        Media::Source<Media::Audio>* tone = audioSources.back().get();
        tone->source = file->audioTracks.front();
        tone->to = ms;
        tone->sourceDuration = file->length;
        timeline.link(timeline.range(composition, 0, ms, 64), tone);
        return composition;
    }

    // The composition engine's picture of frame `index` as rows of RGB, as ffmpeg gives "rgb24".
    QByteArray rendered(Composition::Object const* composition, int index)
    {
        auto const* request = player.request(composition->video);
        if (!player.waitAvailable(request))
            return {};
        RefPtr<Proc::IStreamVideo> const stream = request->impl;
        stream->RequestSeek(index * 40000LL, nullptr);
        stream->DoSeek();
        RefPtr<Proc::IDataVideo const> const frame = stream->Read();
        if (!frame || frame->GetPixelFormat() != Vorlix::PixFmt::BGRA || frame->GetWidth() != kWidth
            || frame->GetHeight() != kHeight)
            return {};
        QByteArray rgb;
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t const* row = frame->GetPlaneData(0) + y * frame->GetLineSize(0);
            // Opaque: premultiplied is plain.
            for (int x = 0; x < kWidth; ++x)
                rgb.append(char(row[x * 4 + 2])).append(char(row[x * 4 + 1])).append(char(row[x * 4]));
        }
        return rgb;
    }

    static QByteArray decoded(QString const& path, int index)
    {
        return decode(path,
            {"-vf", QString("select=eq(n\\,%1)").arg(index), "-vsync", "0", "-frames:v", "1", "-f", "rawvideo",
                "-pix_fmt", "rgb24"});
    }

    MediaTest::FileRequester files;
    Media::Audio sound;
    std::vector<std::unique_ptr<Media::Video>> pictures;
    std::vector<std::unique_ptr<Media::Source<Media::Video>>> videoSources;
    std::vector<std::unique_ptr<Media::Source<Media::Audio>>> audioSources;
    CompositionTest::ClipTimeline timeline;
    CompositionTest::VideoPlayer player;
};

} // namespace

// Sepia, as the catalogue publishes it, exported to the near-lossless ProRes preset: each checked frame
// is within the codec's loss of the engine's own render (4:2:2 chroma of a low-saturation picture:
// under 3 levels on average), and far from the clip without the effect.
TEST_F(EffectExport, AnExportedPresetDecodesAsTheCompositionEngineRendersIt)
{
    Klipwerk::Test::VideoSpec spec;
    spec.durationSec = 2.0;
    QString const input = Klipwerk::Test::TestMedia::video(spec);
    ASSERT_FALSE(input.isEmpty());
    Media::File* file = files.open(input);
    ASSERT_TRUE(files.waitDone(file));
    ASSERT_TRUE(file->isOpened && !file->videoTracks.empty() && !file->audioTracks.empty());

    Effect::RetroColors sepia;
    sepia.tag = Effect::Preset::RetroColorsSepia;
    sepia.type = Effect::RetroColors::Sepia;
    Composition::Object* exported = timelineOf(file, 1000, {&sepia});
    Composition::Object* previewed = timelineOf(file, 1000, {&sepia});
    Composition::Object* plain = timelineOf(file, 1000, {});

    Export::PresetProvider provider;
    ASSERT_TRUE(choose(provider, "MOV ProRes 422 / PCM"));
    QString const output = filePath("sepia.mov");
    ASSERT_EQ(exportComposition(exported, output, provider), QStringList({"stopped"}));

    for (int index : {0, 12, 24}) {
        SCOPED_TRACE(index);
        QByteArray const engine = rendered(previewed, index);
        QByteArray const written = decoded(output, index);
        ASSERT_EQ(engine.size(), kWidth * kHeight * 3);
        ASSERT_EQ(written.size(), engine.size());
        EXPECT_LT(difference(engine, written), 3.0);
        EXPECT_GT(difference(rendered(plain, index), written), 10.0);
    }
}
