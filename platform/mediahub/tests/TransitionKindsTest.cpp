#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <libSettings/SettingsComposition.h>

#include "CompositionEffects.h"
#include "CompositionPixels.h"
#include "TransitionPresets.h"

using namespace Vorlix::Proc;
using Vorlix::RefPtr;

namespace {

// Two opaque test pictures with smooth gradients and a few hard features, so that wrong sampling,
// a wrong direction or a stray half-mix all show.
RefPtr<IDataVideo> picture(int w, int h, bool incoming)
{
    RefPtr<IDataVideo> frame = Pixels::uninitialised(Vorlix::Conf::FrameInfo(w, h));
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = frame->GetPlaneData(0) + static_cast<std::ptrdiff_t>(y) * frame->GetLineSize(0);
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = row + x * 4;
            if (!incoming) {
                p[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1));
                p[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, h - 1));
                p[2] = static_cast<std::uint8_t>(40 + ((x / 16 + y / 16) % 2) * 60);
            } else {
                p[0] = static_cast<std::uint8_t>(220 - y * 180 / std::max(1, h - 1));
                p[1] = static_cast<std::uint8_t>(30 + (x + 2 * y) % 64);
                p[2] = static_cast<std::uint8_t>(255 - x * 200 / std::max(1, w - 1));
            }
            p[3] = 255;
        }
    }
    return frame;
}

int channel(const RefPtr<IDataVideo>& frame, int x, int y, int c)
{
    return static_cast<const IDataVideo&>(*frame).GetPlaneData(0)[y * frame->GetLineSize(0) + x * 4 + c];
}

// The largest difference of any channel of any pixel.
int largestDifference(const RefPtr<IDataVideo>& a, const RefPtr<IDataVideo>& b)
{
    int most = 0;
    for (int y = 0; y < static_cast<int>(a->GetHeight()); ++y)
        for (int x = 0; x < static_cast<int>(a->GetWidth()); ++x)
            for (int c = 0; c < 4; ++c)
                most = std::max(most, std::abs(channel(a, x, y, c) - channel(b, x, y, c)));
    return most;
}

// Premultiplied pictures never hold a colour above their alpha.
bool premultiplied(const RefPtr<IDataVideo>& frame)
{
    for (int y = 0; y < static_cast<int>(frame->GetHeight()); ++y)
        for (int x = 0; x < static_cast<int>(frame->GetWidth()); ++x)
            for (int c = 0; c < 3; ++c)
                if (channel(frame, x, y, c) > channel(frame, x, y, 3))
                    return false;
    return true;
}

RefPtr<TransitionEffect> transitionOf(const Settings& settings)
{
    RefPtr<TransitionEffect> transition = createTransition(settings.GetClassId());
    if (transition)
        transition->SetSettings(settings);
    return transition;
}

std::string xfade()
{
    return QStandardPaths::findExecutable("ffmpeg").toStdString();
}

void writeRaw(const std::string& path, const RefPtr<IDataVideo>& frame)
{
    std::ofstream file(path, std::ios::binary);
    for (int y = 0; y < static_cast<int>(frame->GetHeight()); ++y)
        file.write(reinterpret_cast<const char*>(static_cast<const IDataVideo&>(*frame).GetPlaneData(0)
                       + static_cast<std::ptrdiff_t>(y) * frame->GetLineSize(0)),
            static_cast<std::streamsize>(frame->GetWidth()) * 4);
}

// The ffmpeg tool's xfade of the two pictures at its mid-span frame (its progress 0.5), or null.
RefPtr<IDataVideo> xfadeMidSpan(const std::string& transition, const RefPtr<IDataVideo>& a, const RefPtr<IDataVideo>& b)
{
    QTemporaryDir dir;
    const int w = static_cast<int>(a->GetWidth());
    const int h = static_cast<int>(a->GetHeight());
    const std::string base = dir.path().toStdString();
    writeRaw(base + "/a.raw", a);
    writeRaw(base + "/b.raw", b);
    const QString size = QString("%1x%2").arg(w).arg(h);
    QStringList args {"-v", "error", "-nostdin"};
    for (const char* name : {"a", "b"})
        args << "-f"
             << "rawvideo"
             << "-pix_fmt"
             << "bgra"
             << "-s" << size << "-framerate"
             << "10"
             << "-stream_loop"
             << "20"
             << "-i" << QString::fromStdString(base + "/" + name + ".raw");
    args << "-filter_complex"
         << QString::fromStdString("[0]format=gbrap[a];[1]format=gbrap[b];[a][b]xfade=transition=" + transition
                + ":duration=1:offset=0,format=bgra")
         << "-frames:v"
         << "6"
         << "-f"
         << "rawvideo"
         << "-pix_fmt"
         << "bgra" << QString::fromStdString(base + "/out.raw");
    QProcess process;
    process.start(QString::fromStdString(xfade()), args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << transition << ": " << process.readAllStandardError().toStdString();
        return nullptr;
    }
    std::ifstream file(base + "/out.raw", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t frameBytes = static_cast<std::size_t>(w) * h * 4;
    if (bytes.size() < 6 * frameBytes) {
        ADD_FAILURE() << transition << ": " << bytes.size() << " bytes";
        return nullptr;
    }
    RefPtr<IDataVideo> frame = Pixels::uninitialised(Vorlix::Conf::FrameInfo(w, h));
    for (int y = 0; y < h; ++y)
        std::memcpy(frame->GetPlaneData(0) + static_cast<std::ptrdiff_t>(y) * frame->GetLineSize(0),
            bytes.data() + 5 * frameBytes + static_cast<std::size_t>(y) * w * 4, static_cast<std::size_t>(w) * 4);
    return frame;
}

} // namespace

TEST(TransitionKindsTest, EveryPresetStartsWithTheOutgoingAndEndsWithTheIncomingPicture)
{
    const struct
    {
        int w, h;
    } sizes[] = {{96, 54}, {33, 17}};
    for (const auto& size : sizes) {
        const RefPtr<IDataVideo> a = picture(size.w, size.h, false);
        const RefPtr<IDataVideo> b = picture(size.w, size.h, true);
        for (const auto& preset : TransitionPresets::all()) {
            SCOPED_TRACE(preset.name + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
            RefPtr<TransitionEffect> transition = transitionOf(*preset.settings);
            ASSERT_TRUE(transition);
            EXPECT_LE(largestDifference(transition->mix(a, b, 0.0), a), 1) << "start";
            EXPECT_LE(largestDifference(transition->mix(a, b, 1.0), b), 1) << "end";
            const RefPtr<IDataVideo> middle = transition->mix(a, b, 0.5);
            EXPECT_TRUE(premultiplied(middle));
            EXPECT_GT(largestDifference(middle, a) + largestDifference(middle, b), 0);
        }
    }
}

TEST(TransitionKindsTest, KindsWithAnXfadeCounterpartAgreeWithItAtMidSpan)
{
    if (xfade().empty())
        GTEST_SKIP() << "no ffmpeg tool";
    const int w = 192;
    const int h = 108;
    const RefPtr<IDataVideo> a = picture(w, h, false);
    const RefPtr<IDataVideo> b = picture(w, h, true);
    auto wipe = [](int direction, int soft) {
        SettingsTransitionWipe s;
        s.direction = direction;
        s.SetSmoothWidth(soft);
        return std::shared_ptr<const Settings>(s.Clone());
    };
    auto push = [](int direction) {
        SettingsTransitionPush s;
        s.SetDir(direction);
        return std::shared_ptr<const Settings>(s.Clone());
    };
    auto barnDoor = [](int direction) {
        SettingsTransitionBarnDoor s;
        s.direction = direction;
        return std::shared_ptr<const Settings>(s.Clone());
    };
    auto circle = [](int direction) {
        SettingsTransitionCircle s;
        s.direction = direction;
        return std::shared_ptr<const Settings>(s.Clone());
    };
    const struct
    {
        const char* xfade;
        std::shared_ptr<const Settings> ours;
    } cases[] = {
        {"fade", std::make_shared<SettingsTransitionCrossfade>()},
        {"fadeblack", std::make_shared<SettingsTransitionFadeInFadeOut>()},
        {"fadewhite", std::make_shared<SettingsTransitionFlash>()},
        {"wipeup", wipe(0, 0)},
        {"wipedown", wipe(1, 0)},
        {"wipeleft", wipe(2, 0)},
        {"wiperight", wipe(3, 0)},
        {"wipetl", wipe(4, 0)},
        {"wipebl", wipe(5, 0)},
        {"wipetr", wipe(6, 0)},
        {"wipebr", wipe(7, 0)},
        {"smoothup", wipe(0, 4)},
        {"smoothdown", wipe(1, 4)},
        {"smoothleft", wipe(2, 4)},
        {"smoothright", wipe(3, 4)},
        {"slideleft", push(0)},
        {"slideright", push(1)},
        {"slidedown", push(2)},
        {"slideup", push(3)},
        {"circleopen", circle(0)},
        {"circleclose", circle(1)},
        {"horzopen", barnDoor(0)},
        {"horzclose", barnDoor(1)},
        {"vertopen", barnDoor(3)},
        {"vertclose", barnDoor(4)},
        {"radial", std::make_shared<SettingsTransitionRadial>()},
        {"pixelize", std::make_shared<SettingsTransitionPixels>()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xfade);
        const RefPtr<IDataVideo> reference = xfadeMidSpan(c.xfade, a, b);
        ASSERT_TRUE(reference);
        const RefPtr<IDataVideo> ours = transitionOf(*c.ours)->mix(a, b, 0.5);
        // Hard edges may fall one pixel apart (the tool rounds the edge's place its own way): a
        // difference is let pass only on a pixel where the reference itself steps.
        int edgePixels = 0;
        int worst = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int difference = 0;
                for (int ch = 0; ch < 4; ++ch)
                    difference = std::max(difference, std::abs(channel(ours, x, y, ch) - channel(reference, x, y, ch)));
                if (difference <= 2)
                    continue;
                bool step = false;
                for (const auto& n : {std::pair<int, int> {x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1},
                         {x - 1, y - 1}, {x + 1, y - 1}, {x - 1, y + 1}, {x + 1, y + 1}}) {
                    if (n.first < 0 || n.second < 0 || n.first >= w || n.second >= h)
                        continue;
                    for (int ch = 0; ch < 3; ++ch)
                        step = step
                            || std::abs(channel(reference, x, y, ch) - channel(reference, n.first, n.second, ch)) > 12;
                }
                if (step)
                    ++edgePixels;
                else
                    worst = std::max(worst, difference);
            }
        }
        EXPECT_EQ(worst, 0) << "a difference above 2 levels away from an edge";
        EXPECT_LE(edgePixels, 2 * (w + h)) << "edges more than a pixel apart";
    }
}

TEST(TransitionKindsTest, PlainKindsFollowTheirShapes)
{
    const int w = 96;
    const int h = 40;
    const RefPtr<IDataVideo> a = picture(w, h, false);
    const RefPtr<IDataVideo> b = picture(w, h, true);
    auto is = [&](const RefPtr<IDataVideo>& frame, const RefPtr<IDataVideo>& of, int x, int y) {
        for (int c = 0; c < 4; ++c)
            if (std::abs(channel(frame, x, y, c) - channel(of, x, y, c)) > 1)
                return false;
        return true;
    };
    // Ten slats of four rows: at mid-span the upper two rows of each show the incoming picture.
    const RefPtr<IDataVideo> blinds = transitionOf(TransitionPresets::named("Blinds - Down"))->mix(a, b, 0.5);
    for (int y = 0; y < h; ++y) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(is(blinds, y % 4 < 2 ? b : a, 10, y));
    }
    // A page lifts at the corner it turns from: at mid-span that corner shows the incoming picture;
    // a quarter of the way the opposite corner still shows the outgoing page.
    const struct
    {
        const char* name;
        int liftedX, liftedY;
    } pages[] = {{"Page Turn - Left Up", w - 1, h - 1}, {"Page Turn - Right Up", 0, h - 1},
        {"Page Turn 2 - Left Up", w - 1, h - 1}, {"Page Turn 2 - Right Up", 0, h - 1}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        const RefPtr<IDataVideo> frame = transitionOf(TransitionPresets::named(page.name))->mix(a, b, 0.5);
        EXPECT_TRUE(is(frame, b, page.liftedX, page.liftedY));
        const RefPtr<IDataVideo> early = transitionOf(TransitionPresets::named(page.name))->mix(a, b, 0.25);
        EXPECT_TRUE(is(early, a, w - 1 - page.liftedX, 0));
        EXPECT_TRUE(is(early, b, page.liftedX, page.liftedY));
    }
    // A cross opens from the middle: at mid-span the middle shows the incoming picture and the point
    // it reaches last (the corners of the upright cross, the edges' middles of the turned one) still
    // the outgoing picture.
    const struct
    {
        const char* name;
        int lastX, lastY;
    } crosses[] = {{"Cross 1", w - 1, 0}, {"Cross 2", w - 1, h / 2}, {"Cross 2", w / 2, 0}};
    for (const auto& cross : crosses) {
        SCOPED_TRACE(cross.name);
        const RefPtr<IDataVideo> frame = transitionOf(TransitionPresets::named(cross.name))->mix(a, b, 0.5);
        EXPECT_TRUE(is(frame, b, w / 2, h / 2));
        EXPECT_TRUE(is(frame, a, cross.lastX, cross.lastY));
    }
    // The crossfade is the mean at mid-span; fading through black is darker than either picture.
    const RefPtr<IDataVideo> mean = transitionOf(SettingsTransitionCrossfade())->mix(a, b, 0.5);
    const RefPtr<IDataVideo> dark = transitionOf(SettingsTransitionFadeInFadeOut())->mix(a, b, 0.5);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(channel(mean, 20, 7, c), (channel(a, 20, 7, c) + channel(b, 20, 7, c)) / 2.0, 1.0);
        EXPECT_LT(channel(dark, 20, 7, c), std::max(channel(a, 20, 7, c), channel(b, 20, 7, c)) / 2 + 1);
    }
    // Wiping towards the right down corner: the top left corner goes first.
    const RefPtr<IDataVideo> corner = transitionOf(TransitionPresets::named("WipeCornerRightSmooth"))->mix(a, b, 0.3);
    EXPECT_TRUE(is(corner, b, 0, 0));
    EXPECT_TRUE(is(corner, a, w - 1, h - 1));
}

TEST(TransitionKindsTest, CraftedSettingsGiveBoundedWorkAndCleanEnds)
{
    const int big = INT_MAX;
    const int low = INT_MIN;
    std::vector<std::shared_ptr<const Settings>> crafted;
    auto add = [&](auto settings) { crafted.push_back(std::shared_ptr<const Settings>(settings.Clone())); };
    for (int v : {big, low, -1, 0}) {
        SettingsTransitionKenBurns kb;
        kb.SetDirection(v);
        kb.SetFade(v);
        kb.SetZoom(v);
        add(kb);
        SettingsTransitionWipe wipe;
        wipe.direction = v;
        wipe.SetSmoothWidth(v);
        add(wipe);
        SettingsTransitionOrigamiPleats pleats;
        pleats.SetNum(v);
        pleats.SetDir(v);
        add(pleats);
        SettingsTransitionOrigamiFlips flips;
        flips.SetNum(v);
        add(flips);
        SettingsTransitionMatrix matrix;
        matrix.SetBlockCount(v);
        matrix.SetSmoothness(v);
        add(matrix);
        SettingsTransitionSnake snake;
        snake.SetThickness(v);
        snake.SetSmoothness(v);
        add(snake);
        SettingsTransitionDisintegrate grains;
        grains.SetNum(v);
        add(grains);
        SettingsTransitionShatter shatter;
        shatter.SetNum(v);
        shatter.SetDir(v);
        add(shatter);
        SettingsTransitionRippleSmooth waves;
        waves.SetFreq(v);
        waves.SetAmpl(v);
        add(waves);
        SettingsTransitionPinwheel pinwheel;
        pinwheel.SetNum(v);
        pinwheel.SetAmpl(v);
        pinwheel.SetFreq(v);
        pinwheel.SetSmoothness(v);
        add(pinwheel);
        SettingsTransitionWaterbrush brush;
        brush.SetAngle(v);
        brush.SetSize(v);
        brush.SetRough(v);
        brush.SetType(v);
        add(brush);
        SettingsTransitionRoll roll;
        roll.SetSize(v);
        roll.SetDir(v);
        roll.SetType(v);
        add(roll);
        SettingsTransitionBlur blur;
        blur.blurType = v;
        add(blur);
        SettingsTransitionPuzzle puzzle;
        puzzle.mode = v;
        add(puzzle);
    }
    for (unsigned v : {0u, 1u, UINT_MAX}) {
        SettingsTransitionRipple ripple;
        ripple.SetAmplitude(v);
        ripple.SetAmpMode(v);
        ripple.SetPeriod(v);
        ripple.SetWaveCount(v);
        ripple.SetMode(static_cast<int>(v));
        add(ripple);
    }
    const float odd[]
        = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -5.0f, 0.0f, 1e30f};
    for (float v : odd) {
        SettingsTransitionKenBurns kb;
        std::fill(std::begin(kb.scales), std::end(kb.scales), v);
        kb.SetZoom(50);
        add(kb);
        SettingsTransitionCircle circle;
        circle.center = RelativePoint(v, -v);
        add(circle);
        SettingsTransitionRipple ripple;
        ripple.SetPoint(RelativePoint(v, v));
        add(ripple);
    }
    const int w = 64;
    const int h = 36;
    const RefPtr<IDataVideo> a = picture(w, h, false);
    const RefPtr<IDataVideo> b = picture(w, h, true);
    for (const auto& settings : crafted) {
        SCOPED_TRACE(settings->GetClassId());
        RefPtr<TransitionEffect> transition = transitionOf(*settings);
        const auto start = std::chrono::steady_clock::now();
        for (double p : {0.25, 0.5, 0.9})
            EXPECT_TRUE(premultiplied(transition->mix(a, b, p))) << p;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        // Progress outside 0..1 (or not a number) counts as the nearest end.
        EXPECT_LE(largestDifference(transition->mix(a, b, -3.0), a), 1);
        EXPECT_LE(largestDifference(transition->mix(a, b, std::nan("")), a), 1);
        EXPECT_LE(largestDifference(transition->mix(a, b, 7.0), b), 1);
    }
}

TEST(TransitionKindsTest, TinyPicturesMixWithoutFault)
{
    const struct
    {
        int w, h;
    } sizes[] = {{1, 1}, {2, 1}, {1, 3}, {5, 2}};
    for (const auto& size : sizes) {
        const RefPtr<IDataVideo> a = picture(size.w, size.h, false);
        const RefPtr<IDataVideo> b = picture(size.w, size.h, true);
        for (const auto& preset : TransitionPresets::all()) {
            SCOPED_TRACE(preset.name + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
            RefPtr<TransitionEffect> transition = transitionOf(*preset.settings);
            EXPECT_LE(largestDifference(transition->mix(a, b, 0.0), a), 1);
            EXPECT_TRUE(premultiplied(transition->mix(a, b, 0.5)));
            EXPECT_LE(largestDifference(transition->mix(a, b, 1.0), b), 1);
        }
    }
}
