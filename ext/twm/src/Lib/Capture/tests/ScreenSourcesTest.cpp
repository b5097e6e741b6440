#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <formatconf/PixFmt.h>
#include <formatconf/ScreenPixFmt.h>
#include <testsupport/ProgramSession.h>
#include <testsupport/XServer.h>
#include <timekit/Clock.h>

#include "Capture/CaptureSource/BlitImage.h"
#include "Capture/CaptureSource/CaptureSourceFactory.h"
#include "Capture/CaptureSource/VideoCaptureSourceWithCursor.h"
#include "Capture/CaptureSource/VideoSourceHelper.h"
#include "Capture/CaptureSource/X11TarnwellSource.h"
#include "RecordedFiles.h"

using namespace Vorlix;
using namespace Vorlix::Tarnwell;
using Klipwerk::Test::XServer;

namespace {

using Pixel = std::array<int, 4>;

Pixel pixelOf(const Proc::IDataVideo& frame, int x, int y)
{
    const std::uint8_t* p = frame.GetPlaneData(0) + y * frame.GetLineSize(0) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

bool eventually(const std::function<bool()>& condition)
{
    return Klipwerk::Test::ProgramSession::waitFor(condition, 15000);
}


// Changed pixels of a frame against a flat colour, and their bounds.
struct Changes
{
    int count = 0;
    QRect bounds;
};

Changes changesFrom(const Proc::IDataVideo& frame, const Pixel& background, const QRect& area)
{
    Changes changes;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (pixelOf(frame, x, y) != background) {
                ++changes.count;
                changes.bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return changes;
}

const Pixel Blue {255, 0, 0, 255};
const QRect Screen(0, 0, 640, 480);

// The whole private screen, blue, read through the overlay with a clock the test moves.
struct OverlayBench
{
    explicit OverlayBench(XServer& server)
    {
        server.showWindow(Screen, QColor(0, 0, 255));
        chronometer->Set(1000000);
        clock = std::make_shared<CaptureClock>(chronometer);
        SP<IBrightloomSource> screen(new X11TarnwellSource(clock));
        overlay = SP<VideoCaptureSourceWithCursor>(new VideoCaptureSourceWithCursor(screen, clock));
        settings.video.frameRate = 30;
        settings.effects.showCursor = false;
        settings.effects.leftClickColor = QColor(0, 255, 0);
        settings.effects.rightClickColor = QColor(255, 255, 0);
        provider = Provider(QRect(0, 0, 640, 480));
    }
    ~OverlayBench()
    {
        if (overlay)
            overlay->StopCapture();
    }

    void start()
    {
        overlay->SetSettings(settings, provider);
        clock->Start();
        overlay->StartCapture();
    }
    RefPtr<Proc::IDataVideo> frameAt(long long us)
    {
        chronometer->Set(us);
        return overlay->Read();
    }

    std::shared_ptr<Time::ManualChronometer> chronometer = std::make_shared<Time::ManualChronometer>();
    std::shared_ptr<CaptureClock> clock;
    SP<VideoCaptureSourceWithCursor> overlay;
    CaptureSettings settings;
    Provider provider;
};

// The factory's chain over the whole red private screen at 10 frames a second, started.
struct RedScreenChain
{
    explicit RedScreenChain(XServer& server)
    {
        server.showWindow(Screen, QColor(255, 0, 0));
        server.moveMouse(QPoint(639, 479));
        settings.video.frameRate = 10;
        settings.effects.showCursor = false;
        chain = factory.CreateVideoCaptureSource(Provider(QRect(QPoint(0, 0), QPoint(639, 479))), {settings, clock, registry});
        captureClock->Start();
        chain->StartCapture();
    }

    CaptureSourceFactory factory;
    CaptureSettings settings;
    std::shared_ptr<CaptureClock> captureClock = std::make_shared<CaptureClock>();
    std::shared_ptr<ICaptureClock> clock = captureClock;
    CaptureSourceRegistry registry;
    SP<IBrightloomSource> chain;
};

} // namespace

TEST(PixelBlending, BlendsDivideBy256AndKeepTheDestinationAlpha)
{
    struct Case
    {
        const char* name;
        std::function<void(std::uint8_t*, const std::uint8_t*)> blend;
        Pixel source;
        Pixel destination;
        Pixel expected;
    };
    const Case cases[] = {
        {"opaque straight gives s - 1", Util::BlendBGRA(), {200, 100, 1, 255}, {50, 60, 70, 33}, {199, 99, 0, 33}},
        {"half straight", Util::BlendBGRA(), {200, 0, 0, 128}, {100, 100, 100, 255}, {149, 49, 49, 255}},
        {"premultiplied", Util::BlendBGRAPremult(), {100, 50, 0, 128}, {200, 200, 200, 7}, {199, 149, 99, 7}},
        {"fade 256 is premultiplied", Util::BlendBGRAPremultFade {256}, {100, 50, 0, 128}, {200, 200, 200, 7},
            {199, 149, 99, 7}},
        {"fade 0 scales by 255/256", Util::BlendBGRAPremultFade {0}, {100, 50, 0, 128}, {200, 100, 0, 9},
            {199, 99, 0, 9}},
    };
    for (const Case& c : cases) {
        std::array<std::uint8_t, 4> s {}, d {};
        for (int i = 0; i < 4; ++i) {
            s[i] = static_cast<std::uint8_t>(c.source[i]);
            d[i] = static_cast<std::uint8_t>(c.destination[i]);
        }
        c.blend(d.data(), s.data());
        EXPECT_EQ((Pixel {d[0], d[1], d[2], d[3]}), c.expected) << c.name;
    }
}

TEST(PixelBlending, BlitIsClippedToBothImagesThroughTheirStrides)
{
    // A 6 x 4 destination in rows of 32 bytes, the padding marked.
    constexpr int width = 6, height = 4, stride = 32;
    std::vector<std::uint8_t> dst(stride * height, 0xee);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 4; ++x)
            dst[y * stride + x] = 10;
    // A 3 x 3 opaque white source whose centre is transparent.
    std::vector<std::uint8_t> src(3 * 3 * 4, 255);
    src[(1 * 3 + 1) * 4 + 3] = 0;
    // Drawn with its top-left corner at (-1, -1), as a cursor whose hot spot is (1, 1) at the corner.
    Util::BlitImage<4>(Util::BlendBGRA(), dst.data(), QSize(width, height), stride, QRect(-1, -1, 3, 3), src.data(),
        QSize(3, 3), 12, QRect(0, 0, 3, 3));
    auto at = [&](int x, int y) { return dst[y * stride + 4 * x]; };
    EXPECT_EQ(at(0, 0), 10) << "the transparent centre leaves the destination alone";
    EXPECT_EQ(at(1, 0), 254);
    EXPECT_EQ(at(0, 1), 254);
    EXPECT_EQ(at(1, 1), 254);
    EXPECT_EQ(at(2, 0), 10);
    EXPECT_EQ(dst[3], 10) << "alpha is never written";
    // Past the bottom-right corner.
    Util::BlitImage<4>(Util::BlendBGRA(), dst.data(), QSize(width, height), stride, QRect(5, 3, 3, 3), src.data(),
        QSize(3, 3), 12, QRect(0, 0, 3, 3));
    EXPECT_EQ(at(5, 3), 254);
    for (int y = 0; y < height; ++y)
        for (int x = width * 4; x < stride; ++x)
            EXPECT_EQ(dst[y * stride + x], 0xee) << "padding at " << x << ", " << y;
}

TEST(VideoSourceHelper, PacesAtAnIntegerRateAndTakesALateFrameAtOnce)
{
    auto chronometer = std::make_shared<Time::ManualChronometer>(5000);
    auto clock = std::make_shared<CaptureClock>(chronometer);
    VideoSourceHelper pacer(clock);
    struct Case
    {
        double rate;
        int used;
    };
    const Case rates[] = {{30.0, 30}, {29.97, 29}, {0.5, 1}, {0.0, 1}, {-3.0, 1},
        {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const Case& c : rates) {
        pacer.SetFramesPerSecond(c.rate);
        EXPECT_EQ(pacer.GetFramesPerSecond(), c.used) << c.rate;
    }
    pacer.SetFramesPerSecond(10);
    EXPECT_EQ(pacer.WaitTimeForNextFrame(), 5000) << "the first frame does not wait";
    chronometer->Set(300000); // later than the next frame was due
    EXPECT_EQ(pacer.WaitTimeForNextFrame(), 105000) << "at once, with the moment it was due";
    EXPECT_EQ(pacer.GetDuration(), 100000);
    EXPECT_EQ(pacer.NextFrame(), 300000);
    pacer.Reset();
    EXPECT_EQ(pacer.GetDuration(), 0);
    EXPECT_THROW(VideoSourceHelper(nullptr), std::logic_error);
}

// Every sleep on the manual clock runs `oversleep` long, with a stall now and then: the count of frames
// over a stretch of clock time must still be the rate's, each frame coming after the one before.
TEST(VideoSourceHelper, KeepsTheRateWhenSleepsRunLong)
{
    struct Case
    {
        const char* name;
        long long oversleepUs;
        long long stallUs; // once, a third of the way in
        long long expectedSkipped;
    };
    const Case cases[] = {
        {"exact sleeps", 0, 0, 0},
        {"every sleep 7 ms long", 7000, 0, 0},
        {"every sleep 30 ms long", 30000, 0, 0},
        {"a 300 ms stall", 2000, 300000, 0},
        {"a 5 s stall", 2000, 5000000, 149},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chronometer = std::make_shared<Time::ManualChronometer>(1000);
        auto clock = std::make_shared<CaptureClock>(chronometer);
        VideoSourceHelper pacer(clock, [&](long long us) {
            EXPECT_GT(us, 0);
            chronometer->Advance(us + c.oversleepUs);
        });
        pacer.SetFramesPerSecond(30);
        long long frames = 0;
        long long last = -1;
        while (pacer.GetDuration() < 10 * 1000000LL) {
            const long long stamp = pacer.WaitTimeForNextFrame();
            EXPECT_GE(stamp, last);
            last = stamp;
            ++frames;
            chronometer->Advance(3000); // the grab
            if (frames == 100)
                chronometer->Advance(c.stallUs);
        }
        EXPECT_NEAR(pacer.GetSkippedFrames(), c.expectedSkipped, 1);
        // 10 s at 30 a second from the first frame's stamp: 301 frames, the skipped ones aside.
        EXPECT_NEAR(frames + pacer.GetSkippedFrames(), 301, 1);
    }
}

// A chronometer that moves 100 ms each time it is read.
class SteppingChronometer final : public Time::IChronometer
{
public:
    time_point Now() const override { return time_point(std::chrono::microseconds(GetCurrentTimeStamp())); }
    std::int64_t GetCurrentTimeStamp() const override { return (m_reads++) * 100000; }

private:
    mutable std::atomic<std::int64_t> m_reads {0};
};

// A frame carries the moment of its grab, which begins when the frame is due, not the end of a wait
// after it (which would put every picture one frame interval late against the sound).
TEST(X11TarnwellSource, StampsAFrameWithTheMomentOfItsGrab)
{
    XServer server;
    KW_START_XSERVER(server);
    auto clock = std::make_shared<CaptureClock>(std::make_shared<SteppingChronometer>());
    SP<X11TarnwellSource> source(new X11TarnwellSource(clock));
    CaptureSettings settings;
    settings.video.frameRate = 10;
    source->SetSettings(settings, Provider(QRect(QPoint(0, 0), QPoint(63, 47))));
    source->StartCapture();
    const long long before = clock->GetCurrentTimeStamp();
    RefPtr<Proc::IDataVideo> first = source->Read();
    RefPtr<Proc::IDataVideo> second = source->Read();
    ASSERT_TRUE(first && second);
    // Each read looks at the time once before its grab: the first is grabbed at once, the second when due.
    EXPECT_EQ(first->GetTimeStamp(), before + 100000);
    EXPECT_EQ(second->GetTimeStamp(), before + 200000);
    source->StopCapture();
}

TEST(X11TarnwellSource, GrabsTheAreaAtThePacedRate)
{
    XServer server;
    KW_START_XSERVER(server);
    server.showWindow(Screen, QColor(255, 0, 0));
    server.moveMouse(QPoint(639, 479));
    auto clock = std::make_shared<CaptureClock>();
    SP<X11TarnwellSource> source(new X11TarnwellSource(clock));
    CaptureSettings settings;
    settings.video.frameRate = 10.9;
    source->SetSettings(settings, Provider(QRect(QPoint(0, 0), QPoint(639, 479))));
    EXPECT_FALSE(source->Read()) << "not capturing yet";
    EXPECT_EQ(source->GetCapturingRect(), QRect(QPoint(0, 0), QPoint(639, 479)));
    RefPtr<const Conf::IFormatCodecVideo> format = source->GetFormatCodec();
    EXPECT_EQ(format->GetFrameInfo().width, 640u);
    EXPECT_EQ(format->GetFrameInfo().height, 480u);
    EXPECT_EQ(format->GetFrameRate(), 10.0);
    EXPECT_EQ(format->GetPixelFormat(), PixFmt::ScreenBGRA);

    clock->Start();
    source->StartCapture();
    std::vector<long long> stamps;
    for (int i = 0; i < 4; ++i) {
        RefPtr<Proc::IDataVideo> frame = source->Read();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetFrameInfo().width, 640u);
        EXPECT_EQ(pixelOf(*frame, 320, 240), (Pixel {0, 0, 255, 255}));
        EXPECT_EQ(pixelOf(*frame, 0, 0), (Pixel {0, 0, 255, 255}));
        stamps.push_back(frame->GetTimeStamp());
    }
    // Frames are stamped when grabbed; the pacer counts to the end of the wait after the last one.
    for (std::size_t i = 1; i < stamps.size(); ++i)
        EXPECT_GT(stamps[i], stamps[i - 1]);
    EXPECT_GE(stamps.back() - stamps.front(), 200000) << "paced";
    EXPECT_GE(source->GetDuration(), 300000);
    source->StopCapture();
    EXPECT_FALSE(source->Read());
    EXPECT_EQ(source->GetDuration(), 0);

    // An area past the screen cannot be grabbed.
    source->SetSettings(settings, Provider(QRect(QPoint(600, 400), QPoint(799, 599))));
    source->StartCapture();
    try {
        source->Read();
        FAIL() << "no exception";
    } catch (const ICaptureSource::ReadException& error) {
        EXPECT_EQ(error.GetSourceKind(), ICaptureSource::VideoSource);
        EXPECT_EQ(error.description(), "Failed to make screenshot");
    }
    EXPECT_TRUE(source->IsCapturing());
}

TEST(VideoCaptureSourceWithCursor, DrawsTheCursorAndItsHighlightWhereThePointerIs)
{
    XServer server;
    KW_START_XSERVER(server);
    OverlayBench bench(server);
    server.moveMouse(QPoint(300, 200));
    bench.settings.effects.showCursor = true;
    bench.start();
    RefPtr<Proc::IDataVideo> frame = bench.frameAt(2000000);
    ASSERT_TRUE(frame);
    const Changes cursor = changesFrom(*frame, Blue, Screen.adjusted(0, 0, -1, -1));
    EXPECT_GT(cursor.count, 10);
    EXPECT_TRUE(QRect(270, 170, 60, 60).contains(cursor.bounds)) << "cursor drawn elsewhere";
    bench.overlay->StopCapture();

    // The disc alone: opaque red at its centre, the cursor not drawn.
    bench.settings.effects.showCursor = false;
    bench.settings.effects.highlightCursor = true;
    bench.settings.effects.highlightColor = QColor(255, 0, 0, 255);
    bench.start();
    frame = bench.frameAt(3000000);
    ASSERT_TRUE(frame);
    EXPECT_EQ(pixelOf(*frame, 300, 200), (Pixel {0, 0, 255, 255}));
    const Changes disc = changesFrom(*frame, Blue, Screen.adjusted(0, 0, -1, -1));
    EXPECT_TRUE(QRect(292, 192, 16, 16).contains(disc.bounds));

    // No effect at all leaves the frame as grabbed.
    bench.overlay->StopCapture();
    bench.settings.effects = EffectsSettings();
    bench.settings.effects.showCursor = false;
    bench.start();
    frame = bench.frameAt(4000000);
    EXPECT_EQ(changesFrom(*frame, Blue, Screen.adjusted(0, 0, -1, -1)).count, 0);
}

TEST(VideoCaptureSourceWithCursor, RingGrowsForAQuarterSecondAfterAPress)
{
    XServer server;
    KW_START_XSERVER(server);
    OverlayBench bench(server);
    bench.settings.effects.highlightClicks = true;
    bench.start();
    server.moveMouse(QPoint(200, 150));
    const long long press = 2000000;
    const Pixel green {0, 255, 0, 255};
    // The press is heard at the clock's time as long as the clock stands still.
    bench.chronometer->Set(press);
    server.button(1, true);
    server.button(1, false);
    ASSERT_TRUE(eventually([&] {
        RefPtr<Proc::IDataVideo> frame = bench.frameAt(press);
        return frame && pixelOf(*frame, 200 + 6, 150) == green;
    })) << "the first ring (radius 6.48) never showed";

    // 100 ms after: frame 24, radius 6 + 25 x 24 / 50 = 18.
    RefPtr<Proc::IDataVideo> frame = bench.frameAt(press + 100000);
    EXPECT_EQ(pixelOf(*frame, 218, 150), green);
    EXPECT_EQ(pixelOf(*frame, 200, 168), green);
    EXPECT_EQ(pixelOf(*frame, 206, 150), Blue);
    EXPECT_TRUE(QRect(182, 132, 37, 37).contains(changesFrom(*frame, Blue, Screen.adjusted(0, 0, -1, -1)).bounds));
    frame = bench.frameAt(press + 250000);
    EXPECT_EQ(changesFrom(*frame, Blue, Screen.adjusted(0, 0, -1, -1)).count, 0) << "no ring at 250 ms";

    // A right press at the corner: the ring is cut at the frame's edge.
    const long long second = 3000000;
    bench.chronometer->Set(second);
    server.moveMouse(QPoint(2, 2));
    server.button(3, true);
    server.button(3, false);
    const Pixel cyan {0, 255, 255, 255};
    ASSERT_TRUE(eventually([&] {
        RefPtr<Proc::IDataVideo> frame = bench.frameAt(second);
        return frame && pixelOf(*frame, 2 + 6, 2) == cyan;
    }));
}

TEST(VideoCaptureSourceWithCursor, CaptionsHotkeysCentredAboveTheBottomAndFadesThem)
{
    XServer server;
    KW_START_XSERVER(server);
    OverlayBench bench(server);
    bench.settings.effects.highlightClicks = true;
    bench.settings.effects.keystrokes = 2;
    bench.start();
    server.moveMouse(QPoint(50, 50));
    const QRect lower(0, 240, 640, 240);
    const Pixel green {0, 255, 0, 255};

    // Events come in order: once the ring of a later click shows, the keys before it were heard.
    auto clickAndWait = [&](long long at) {
        bench.chronometer->Set(at);
        server.button(1, true);
        server.button(1, false);
        return eventually([&] {
            RefPtr<Proc::IDataVideo> frame = bench.frameAt(at);
            return frame && pixelOf(*frame, 56, 50) == green;
        });
    };

    // Shift-A is no hotkey.
    bench.chronometer->Set(2000000);
    server.key(QStringLiteral("Shift_L"), true);
    server.key(QStringLiteral("a"), true);
    server.key(QStringLiteral("a"), false);
    server.key(QStringLiteral("Shift_L"), false);
    ASSERT_TRUE(clickAndWait(2000000));
    EXPECT_EQ(changesFrom(*bench.frameAt(2000000), Blue, lower).count, 0);

    // F5 held: shown, opaque long past its display time.
    const long long press = 3000000;
    bench.chronometer->Set(press);
    server.key(QStringLiteral("F5"), true);
    ASSERT_TRUE(clickAndWait(press));
    RefPtr<Proc::IDataVideo> frame = bench.frameAt(press + 5000000);
    const Changes held = changesFrom(*frame, Blue, lower);
    ASSERT_GT(held.count, 0);
    EXPECT_LE(std::abs(held.bounds.left() + held.bounds.right() + 1 - 640), 1) << "centred";
    EXPECT_GE(held.bounds.bottom(), 480 - 20 - 4);
    EXPECT_LE(held.bounds.bottom(), 480 - 20 - 1) << "20 px above the bottom";
    const QPoint border(held.bounds.center().x(), held.bounds.top() + 1);
    const Pixel opaque = pixelOf(*frame, border.x(), border.y());

    // Released at +10 s: full for 1 s, half at +1.05 s, gone after +1.1 s.
    const long long release = press + 10000000;
    bench.chronometer->Set(release);
    server.key(QStringLiteral("F5"), false);
    ASSERT_TRUE(clickAndWait(release));
    EXPECT_EQ(pixelOf(*bench.frameAt(release + 1000000), border.x(), border.y()), opaque);
    const Pixel half = pixelOf(*bench.frameAt(release + 1050000), border.x(), border.y());
    for (int c = 0; c < 3; ++c) {
        const int expected = (opaque[c] + Blue[c]) / 2;
        EXPECT_NEAR(half[c], expected, 3) << "channel " << c;
    }
    EXPECT_EQ(changesFrom(*bench.frameAt(release + 1100001), Blue, lower).count, 0);
}

TEST(ScreenCaptureChain, RecordsAFullScreenWindowAtTheFrameRate)
{
    XServer server;
    KW_START_XSERVER(server);
    RedScreenChain screen(server);
    const SP<IBrightloomSource>& chain = screen.chain;
    int frames = 0;
    int red = 0;
    long long last = -1;
    while (RefPtr<Proc::IDataVideo> frame = chain->Read()) {
        if (frame->GetTimeStamp() >= 2000000)
            break;
        ++frames;
        EXPECT_GT(frame->GetTimeStamp(), last);
        last = frame->GetTimeStamp();
        red += pixelOf(*frame, 320, 240) == Pixel {0, 0, 255, 255} && pixelOf(*frame, 639, 0) == Pixel {0, 0, 255, 255};
    }
    chain->StopCapture();
    // Pacing never runs ahead; a loaded machine may lose a frame or two, never gain one.
    EXPECT_LE(frames, 21);
    EXPECT_GE(frames, 15);
    EXPECT_EQ(red, frames);
}

TEST(ScreenCaptureChain, ARecordingOfARedScreenDecodesRed)
{
    XServer server;
    KW_START_XSERVER(server);
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/screen.mkv");
    RedScreenChain screen(server);
    Core::Property video = CaptureTest::codecSettings("h264");
    video.SetChild(Conf::ExportTags::TAG_PRESET, std::string("ultrafast"));
    video.SetChild(Conf::IFormatCodecVideo::TAG_FPS, Core::Ratio {10, 1});
    video.SetChild(Conf::IFormatCodecVideo::TAG_PIXEL_FORMAT, std::string("yuv420p"));
    RefPtr<Proc::IStreamVideo> input(new CaptureTest::FirstSeconds<IBrightloomSource, Proc::IStreamVideo>(screen.chain, 2000000));
    ASSERT_TRUE(CaptureTest::encodeToMatroska({Core::GetEncoderFactory()->CreateEncoderVideo(input, video)}, path.toStdString()));

    const QJsonObject stream = CaptureTest::probeFile(path)["streams"].toArray()[0].toObject();
    EXPECT_EQ(stream["width"].toInt(), 640);
    EXPECT_EQ(stream["pix_fmt"].toString(), "yuv420p");
    EXPECT_NEAR(stream["nb_read_frames"].toString().toInt(), 20, 1);
    const QByteArray pixels = CaptureTest::decodeFile(path, {"-f", "rawvideo", "-pix_fmt", "rgb24"});
    const int frameBytes = 640 * 480 * 3;
    ASSERT_GE(pixels.size(), frameBytes * 19);
    for (int frame = 0; frame < pixels.size() / frameBytes; ++frame) {
        for (const QPoint& at : {QPoint(0, 0), QPoint(320, 240), QPoint(639, 479)}) {
            const auto* rgb = reinterpret_cast<const std::uint8_t*>(pixels.constData()) + frame * frameBytes
                + (at.y() * 640 + at.x()) * 3;
            EXPECT_NEAR(rgb[0], 255, 4) << frame;
            EXPECT_NEAR(rgb[1], 0, 4) << frame;
            EXPECT_NEAR(rgb[2], 0, 4) << frame;
        }
    }
}
