#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <libSettings/SettingsEffects.h>
#include <mediahub/CoreManager.h>
#include <mediahub/MediaFile.h>
#include <procbase/FilterException.h>
#include <procbase/ImplNames.h>
#include <testsupport/TempDir.h>
#include <testsupport/TestMedia.h>

using namespace Vorlix;
using namespace Vorlix::Proc;
using Klipwerk::Test::TestMedia;

namespace {

Core::CoreManager& core()
{
    return Core::CoreManager::Instance();
}

RefPtr<IEffectVideo> effect(const Settings& settings)
{
    return core().GetEffectFactory()->CreateEffectVideo(settings.GetClassId(), ImplNames::DEFAULT, &settings);
}

// A textured still seen through a window that jumps about: a hand-held camera over a fixed scene.
QString shakyClip()
{
    return TestMedia::generate("stabilizer-shaky.mp4",
        {"-f", "lavfi", "-i",
            "testsrc2=size=480x360:rate=25,trim=end_frame=1,loop=loop=59:size=1,setpts=N/25/TB,"
            "crop=400:300:x='40+12*sin(n*1.3)':y='30+9*sin(n*0.9+1)',format=yuv420p",
            "-frames:v", "60", "-c:v", "libx264", "-preset", "ultrafast", "-qp", "10"});
}

SettingsEffectStabilizer stabilizer(bool analysis, const std::string& motionFile)
{
    return SettingsEffectStabilizer(true, analysis, motionFile, 5, 15, 15, 6, 0, 25, 1, 1, 1, 2);
}

// Mean absolute difference of the green channel between neighbouring frames over the middle half
// of the picture.
double centreJitter(const std::string& path, const SettingsEffectStabilizer* settings)
{
    RefPtr<IStreamReader> reader = OpenMediaFile(path);
    RefPtr<IStreamVideo> video = core().GetCodecFactory()->CreateDecoderVideo(reader->GetStream(0));
    RefPtr<IFilterEffectsVideo> chain = core().GetFilterFactory()->CreateEffectsVideo(video, ImplNames::DEFAULT);
    if (settings)
        chain->AddEffect(*settings);
    chain->AddEffect(SettingsFrameDownloader(0));
    std::vector<std::uint8_t> previous;
    double sum = 0;
    int pairs = 0;
    while (RefPtr<IDataVideo> frame = chain->Read()) {
        const Conf::FrameInfo info = frame->GetFrameInfo();
        std::vector<std::uint8_t> centre;
        for (unsigned y = info.height / 4; y < info.height * 3 / 4; ++y)
            for (unsigned x = info.width / 4; x < info.width * 3 / 4; ++x)
                centre.push_back(frame->GetPlaneData(0)[y * frame->GetLineSize(0) + x * 4 + 1]);
        if (!previous.empty() && previous.size() == centre.size()) {
            long long total = 0;
            for (std::size_t i = 0; i < centre.size(); ++i)
                total += std::abs(int(centre[i]) - int(previous[i]));
            sum += double(total) / centre.size();
            ++pairs;
        }
        previous = std::move(centre);
    }
    return pairs ? sum / pairs : -1;
}

class StabilizerEffect : public Klipwerk::Test::TempDir
{
};

} // namespace

// The folder's name holds the characters that separate and quote filter options: the path must reach
// the filters whole, and nothing may be written anywhere else.
TEST_F(StabilizerEffect, AnalysisThenTransformSteadiesAShakyClip)
{
    const QString clip = shakyClip();
    ASSERT_FALSE(clip.isEmpty());
    const QString folder = filePath("a:b,c'd[e");
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string motion = QDir(folder).filePath("motion.trf").toStdString();

    const SettingsEffectStabilizer analysis = stabilizer(true, motion);
    const double shaky = centreJitter(clip.toStdString(), &analysis);
    // The chain is gone, so the analysis has closed its file.
    ASSERT_GT(QFileInfo(QString::fromStdString(motion)).size(), 0);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList {"motion.trf"});
    EXPECT_EQ(QDir(path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {"a:b,c'd[e"});
    // The analysis leaves the pictures alone.
    EXPECT_NEAR(shaky, centreJitter(clip.toStdString(), nullptr), 1e-9);

    const SettingsEffectStabilizer transform = stabilizer(false, motion);
    const double steady = centreJitter(clip.toStdString(), &transform);
    EXPECT_GT(shaky, 0);
    EXPECT_GE(steady, 0);
    EXPECT_LE(steady, shaky / 2) << "source " << shaky << ", stabilized " << steady;
}

TEST_F(StabilizerEffect, SettingsOutsideTheFiltersRangesAreRefusedWithTheirName)
{
    struct Case
    {
        const char* option;
        void (*change)(SettingsEffectStabilizer&);
    };
    const Case refused[] = {
        {"shakiness", [](SettingsEffectStabilizer& s) { s.shakiness = 0; }},
        {"shakiness", [](SettingsEffectStabilizer& s) { s.shakiness = 11; }},
        {"accuracy", [](SettingsEffectStabilizer& s) { s.accuracy = 16; }},
        {"stepsize", [](SettingsEffectStabilizer& s) { s.stepsize = 33; }},
        {"tripod", [](SettingsEffectStabilizer& s) { s.tripod = -1; }},
        {"mincontrast", [](SettingsEffectStabilizer& s) { s.minContrast = 101; }},
        {"smoothing", [](SettingsEffectStabilizer& s) { s.smoothing = 1001; }},
        {"smoothing", [](SettingsEffectStabilizer& s) { s.smoothing = -1; }},
        {"relative", [](SettingsEffectStabilizer& s) { s.relative = 2; }},
        {"optzoom", [](SettingsEffectStabilizer& s) { s.optZoom = 3; }},
        {"optalgo", [](SettingsEffectStabilizer& s) { s.optAlgo = -1; }},
        {"interpol", [](SettingsEffectStabilizer& s) { s.interpolation = 4; }},
        {"motion file", [](SettingsEffectStabilizer& s) { s.motionFile.clear(); }},
    };
    const std::string motion = filePath("motion.trf").toStdString();
    for (const bool analysis : {true, false}) {
        for (const Case& c : refused) {
            SettingsEffectStabilizer settings = stabilizer(analysis, motion);
            c.change(settings);
            try {
                effect(settings);
                ADD_FAILURE() << c.option << " accepted";
            } catch (const FilterException& error) {
                EXPECT_NE(std::string(error.what()).find(c.option), std::string::npos) << error.what();
            }
        }
    }
    // The ends of the ranges are taken, and nothing is written before a frame comes.
    SettingsEffectStabilizer low(true, true, motion, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0);
    SettingsEffectStabilizer high(true, false, motion, 10, 1000, 15, 32, 1000, 100, 1, 2, 2, 3);
    EXPECT_NO_THROW(effect(low));
    EXPECT_NO_THROW(effect(high));
    EXPECT_FALSE(QFileInfo::exists(filePath("motion.trf")));
    // Switched off, the effect needs no file and leaves frames alone.
    SettingsEffectStabilizer off = stabilizer(true, "");
    off.enabled = false;
    RefPtr<IDataVideo> frame = DataVideoFF::Create(PixFmt::YUV420P, Conf::FrameInfo(64, 48));
    const RefPtr<IDataVideo> before = frame;
    effect(off)->Process(frame);
    EXPECT_EQ(frame, before);
}

TEST_F(StabilizerEffect, ATransformWithoutUsableMotionFailsOnItsFirstFrame)
{
    QFile garbage(filePath("garbage.trf"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not motion\n\0\xff\xfe(", 16);
    garbage.close();
    for (const QString& name : {QString("missing.trf"), QString("garbage.trf")}) {
        RefPtr<IEffectVideo> transform = effect(stabilizer(false, filePath(name).toStdString()));
        RefPtr<IDataVideo> frame = DataVideoFF::Create(PixFmt::YUV420P, Conf::FrameInfo(320, 240));
        frame->Fill(Color {90, 90, 90, 255});
        EXPECT_THROW(transform->Process(frame), std::exception) << name.toStdString();
    }
}

namespace {

struct Yuv
{
    int y;
    int u;
    int v;
};

Yuv sampleYuv420(const RefPtr<IDataVideo>& frame, int x, int y)
{
    return {frame->GetPlaneData(0)[y * frame->GetLineSize(0) + x],
        frame->GetPlaneData(1)[(y / 2) * frame->GetLineSize(1) + x / 2],
        frame->GetPlaneData(2)[(y / 2) * frame->GetLineSize(2) + x / 2]};
}

Yuv expectedYuv(Color color)
{
    RefPtr<IDataVideo> reference = DataVideoFF::Create(PixFmt::YUV420P, Conf::FrameInfo(16, 16));
    reference->Fill(color);
    return sampleYuv420(reference, 5, 5);
}

} // namespace

TEST(ColorspaceConverterEffect, ConvertsFramesOfOtherFormatsToTheFirstAllowed)
{
    struct Case
    {
        int source;
        std::vector<int> allowed;
        int expected;
    };
    const Case cases[] = {
        {PixFmt::YUV422P, {PixFmt::YUV420P}, PixFmt::YUV420P},
        {PixFmt::YUV444P, {PixFmt::YUV420P}, PixFmt::YUV420P},
        {PixFmt::BGRA, {PixFmt::YUV420P}, PixFmt::YUV420P},
        {PixFmt::YUV420P, {PixFmt::YUV420P}, PixFmt::YUV420P},
        {PixFmt::YUV422P, {PixFmt::YUV444P, PixFmt::YUV422P}, PixFmt::YUV422P},
        {PixFmt::RGB24, {PixFmt::YUV444P, PixFmt::YUV420P}, PixFmt::YUV444P},
    };
    const Color color {200, 120, 40, 255};
    for (const Case& c : cases) {
        RefPtr<IDataVideo> frame = DataVideoFF::Create(c.source, Conf::FrameInfo(33, 19, 4, 3));
        frame->Fill(color);
        frame->SetTimeStamp(40000);
        frame->SetDuration(20000);
        const RefPtr<IDataVideo> before = frame;
        effect(SettingsColorspaceConverter(c.allowed, true))->Process(frame);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetPixelFormat(), c.expected) << c.source;
        EXPECT_EQ(frame == before, c.source == c.expected) << c.source;
        EXPECT_EQ(frame->GetFrameInfo().width, 33u);
        EXPECT_EQ(frame->GetFrameInfo().height, 19u);
        EXPECT_EQ(frame->GetFrameInfo().aspectX, 4);
        EXPECT_EQ(frame->GetTimeStamp(), 40000);
        EXPECT_EQ(frame->GetDuration(), 20000);
        if (c.expected == PixFmt::YUV420P) {
            const Yuv got = sampleYuv420(frame, 10, 10);
            const Yuv want = expectedYuv(color);
            EXPECT_NEAR(got.y, want.y, 2) << c.source;
            EXPECT_NEAR(got.u, want.u, 2) << c.source;
            EXPECT_NEAR(got.v, want.v, 2) << c.source;
        }
    }
}

TEST(ColorspaceConverterEffect, FlattenedAlphaLiesOverThePadColour)
{
    struct Case
    {
        int source;
        bool flatten;
        std::uint32_t pad;
        Color expected;
    };
    // Half-covering orange: straight in RGBA, premultiplied in BGRA (how frames of ours hold it).
    const Case cases[] = {
        {PixFmt::RGBA, true, 0x00FF00, {100, 187, 20, 255}},
        {PixFmt::RGBA, true, 0x000000, {100, 60, 20, 255}},
        {PixFmt::RGBA, false, 0x00FF00, {200, 120, 40, 255}},
        {PixFmt::BGRA, true, 0x00FF00, {100, 187, 20, 255}},
        {PixFmt::BGRA, true, 0x000000, {100, 60, 20, 255}},
    };
    for (const Case& c : cases) {
        RefPtr<IDataVideo> frame = DataVideoFF::Create(c.source, Conf::FrameInfo(16, 16));
        std::uint8_t* row = frame->GetPlaneData(0);
        const bool premultiplied = c.source == PixFmt::BGRA;
        const std::uint8_t r = premultiplied ? 100 : 200;
        const std::uint8_t g = premultiplied ? 60 : 120;
        const std::uint8_t b = premultiplied ? 20 : 40;
        for (int y = 0; y < 16; ++y, row += frame->GetLineSize(0))
            for (int x = 0; x < 16; ++x) {
                std::uint8_t* pixel = row + x * 4;
                pixel[0] = premultiplied ? b : r;
                pixel[1] = g;
                pixel[2] = premultiplied ? r : b;
                pixel[3] = 128;
            }
        effect(SettingsColorspaceConverter(PixFmt::YUV420P, c.flatten, c.pad))->Process(frame);
        ASSERT_EQ(frame->GetPixelFormat(), PixFmt::YUV420P);
        const Yuv got = sampleYuv420(frame, 6, 6);
        const Yuv want = expectedYuv(c.expected);
        EXPECT_NEAR(got.y, want.y, 3) << c.source << " pad " << c.pad;
        EXPECT_NEAR(got.u, want.u, 3) << c.source << " pad " << c.pad;
        EXPECT_NEAR(got.v, want.v, 3) << c.source << " pad " << c.pad;
    }
    EXPECT_THROW(effect(SettingsColorspaceConverter(std::vector<int> {}, true)), FilterException);
    EXPECT_THROW(effect(SettingsColorspaceConverter(1000, true)), FilterException);
}

TEST(ResizeEffect, MarginsCutTheEdgesOffAtTheSourceSize)
{
    struct Case
    {
        int format;
        unsigned width;
        unsigned height;
        int left, right, top, bottom;
        unsigned expectedWidth;
        unsigned expectedHeight;
    };
    const Case cases[] = {
        {PixFmt::YUV420P, 641, 361, 0, 1, 0, 1, 640, 360},
        {PixFmt::YUV420P, 641, 360, 0, 1, 0, 0, 640, 360},
        {PixFmt::YUV420P, 640, 360, 0, 0, 0, 0, 640, 360},
        {PixFmt::BGRA, 100, 80, 3, 4, 5, 6, 93, 69},
        {PixFmt::YUV422P, 99, 51, 2, 1, 0, 1, 96, 50},
    };
    for (const Case& c : cases) {
        RefPtr<IDataVideo> frame = DataVideoFF::Create(c.format, Conf::FrameInfo(c.width, c.height));
        frame->Fill(Color {0, 0, 255, 255});
        const SettingsResizer margins(ImplNames::FFMPEG, c.left, c.right, c.top, c.bottom, 0);
        RefPtr<IEffectVideo> resize = effect(margins);
        const Conf::FrameInfo predicted = resize->OutputFrameInfo(frame->GetFrameInfo());
        resize->Process(frame);
        EXPECT_EQ(frame->GetFrameInfo().width, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(frame->GetFrameInfo().height, c.expectedHeight) << c.width << "x" << c.height;
        EXPECT_EQ(predicted.width, c.expectedWidth);
        EXPECT_EQ(predicted.height, c.expectedHeight);
    }

    // The pixels that stay are the source's own, shifted by the left and top margins.
    RefPtr<IDataVideo> frame = DataVideoFF::Create(PixFmt::BGRA, Conf::FrameInfo(20, 10));
    frame->Fill(Color {0, 0, 0, 255});
    std::uint8_t* marked = frame->GetPlaneData(0) + 4 * frame->GetLineSize(0) + 7 * 4;
    marked[0] = 10;
    marked[1] = 20;
    marked[2] = 30;
    effect(SettingsResizer(ImplNames::FFMPEG, 3, 0, 2, 0, 0))->Process(frame);
    ASSERT_EQ(frame->GetFrameInfo().width, 17u);
    const std::uint8_t* moved = frame->GetPlaneData(0) + 2 * frame->GetLineSize(0) + 4 * 4;
    EXPECT_EQ(moved[0], 10);
    EXPECT_EQ(moved[1], 20);
    EXPECT_EQ(moved[2], 30);

    for (const SettingsResizer& bad : {SettingsResizer(ImplNames::FFMPEG, 10, 10, 0, 0, 0),
             SettingsResizer(ImplNames::FFMPEG, 0, 0, 0, 10, 0), SettingsResizer(ImplNames::FFMPEG, -1, 0, 0, 0, 0)}) {
        RefPtr<IDataVideo> small = DataVideoFF::Create(PixFmt::BGRA, Conf::FrameInfo(20, 10));
        EXPECT_THROW(effect(bad)->Process(small), FilterException);
    }
}

TEST(ResizeEffect, AResizeFilterWithMarginsDescribesAndGivesTheTrimmedSize)
{
    const QString odd = TestMedia::generate("resize-odd-641x361.mkv",
        {"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25", "-t", "0.2", "-vf", "scale=641:361", "-pix_fmt",
            "yuv420p", "-c:v", "ffv1"});
    ASSERT_FALSE(odd.isEmpty());
    RefPtr<IStreamReader> reader = OpenMediaFile(odd.toStdString());
    RefPtr<IStreamVideo> video = core().GetCodecFactory()->CreateDecoderVideo(reader->GetStream(0));
    ASSERT_EQ(video->GetFormatCodec()->GetFrameInfo().width, 641u);
    RefPtr<IStreamVideo> trimmed = core().GetFilterFactory()->CreateClipFilterVideo(
        video, SettingsResizer(ImplNames::FFMPEG, 0, 1, 0, 1, 0), ImplNames::DEFAULT);
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->GetFormatCodec()->GetFrameInfo().width, 640u);
    EXPECT_EQ(trimmed->GetFormatCodec()->GetFrameInfo().height, 360u);
    int frames = 0;
    while (RefPtr<IDataVideo> frame = trimmed->Read()) {
        EXPECT_EQ(frame->GetFrameInfo().width, 640u);
        EXPECT_EQ(frame->GetFrameInfo().height, 360u);
        ++frames;
    }
    EXPECT_EQ(frames, 5);
}
