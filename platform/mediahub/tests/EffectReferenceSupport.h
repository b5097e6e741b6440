#pragma once

// Test support for the catalogue's video effects: a generated clip decoded through the media layer,
// the same frame run through the ffmpeg tool with an effect's own chain, and small pictures made from
// a pixel function for formula probes. Header-only: several test files of one executable include it.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mediahub/CoreManager.h>
#include <mediahub/IEffect.h>
#include <mediahub/MediaFile.h>
#include <testsupport/TestMedia.h>

#include "ClipEffects.h"
#include "EffectFrames.h"
#include "FrameAV.h"

namespace EffectReference {

using Vorlix::RefPtr;
using Vorlix::Proc::IDataVideo;
using Vorlix::Proc::IEffectVideo;

constexpr int clipWidth = 1280;
constexpr int clipHeight = 720;
constexpr int clipRate = 25;
constexpr int clipFrames = 12;

inline bool toolAvailable()
{
    return !QStandardPaths::findExecutable("ffmpeg").isEmpty();
}

// A 1280x720 H.264 clip of 12 frames at 25 fps: moving colour bars, flat areas and sharp edges
// (testsrc2) seen half through slowly moving smooth gradients from dark blue to near white, so that
// mid-tones, hue and saturation vary smoothly as well. Cached; empty when the tool fails.
inline QString clip()
{
    const QString span = QString("size=%1x%2:rate=%3:duration=%4")
                             .arg(clipWidth)
                             .arg(clipHeight)
                             .arg(clipRate)
                             .arg(static_cast<double>(clipFrames) / clipRate);
    return Klipwerk::Test::TestMedia::generate("effect-reference-1280x720-v3.mp4",
        {"-f", "lavfi", "-i", "testsrc2=" + span, "-f", "lavfi", "-i",
            "gradients=" + span + ":speed=0.05:c0=0xff2040:c1=0x20ff60:c2=0x102060:c3=0xf0f0f0:nb_colors=4:seed=7",
            "-filter_complex", "[1]format=rgba,colorchannelmixer=aa=0.5[w];[0][w]overlay", "-c:v", "libx264",
            "-pix_fmt", "yuv420p", "-g", "4", "-bf", "0", "-crf", "12"});
}

// Frames 0 to `last` of the file decoded through the media layer, as premultiplied BGRA with the
// clip's own time stamps; empty (with a failure) when it cannot.
inline std::vector<RefPtr<IDataVideo>> decodedFrames(const QString& path, int last)
{
    using namespace Vorlix::Proc;
    std::vector<RefPtr<IDataVideo>> frames;
    RefPtr<IStreamReader> reader = OpenMediaFile(path.toStdString());
    if (!reader) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return frames;
    }
    RefPtr<IStreamVideo> stream
        = Vorlix::Core::CoreManager::Instance().GetCodecFactory()->CreateDecoderVideo(reader->GetStream(0));
    if (!stream) {
        ADD_FAILURE() << "no decoder for " << path.toStdString();
        return frames;
    }
    for (int i = 0; i <= last; ++i) {
        RefPtr<IDataVideo> frame = stream->Read();
        if (!frame) {
            ADD_FAILURE() << "frame " << i << " missing";
            return {};
        }
        ClipPixels::toBgra(frame);
        frames.push_back(frame);
    }
    return frames;
}

// Frame `index` of the file as decodedFrames gives it, or null.
inline RefPtr<IDataVideo> decodedFrame(const QString& path, int index)
{
    std::vector<RefPtr<IDataVideo>> frames = decodedFrames(path, index);
    return frames.empty() ? nullptr : frames.back();
}

// The effect applied to a frame; the input itself is left as it is.
inline RefPtr<IDataVideo> applied(IEffectVideo& effect, const RefPtr<IDataVideo>& frame)
{
    RefPtr<IDataVideo> result = frame;
    effect.Process(result);
    return result;
}

// The chain the effect runs, as it gives it for frames of the size; empty for an effect that is no
// chain effect or runs no chain.
inline std::string chainOf(const IEffectVideo& effect, int width, int height)
{
    const auto* chain = dynamic_cast<const Vorlix::Proc::ChainEffect*>(&effect);
    return chain ? chain->chainFor(width, height) : std::string();
}

// Frame `index` of the file as the ffmpeg tool makes it with `-vf "format=bgra,<chain>"` (the chain
// sees every frame from the first on, so stateful chains have their history), premultiplied like the
// media layer's pictures unless `premultiplied` is false. Null (with a failure) when the tool fails.
// The chain's filters split pictures into as many slices as the media layer's chains do: some
// treat the rows where their slices meet apart (the chroma keyer's first column), so slices must
// match too.
inline RefPtr<IDataVideo> toolFrame(const QString& path, int index, const std::string& chain, bool premultiplied = true)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("frame.raw");
    std::string filters = "format=bgra";
    if (!chain.empty())
        filters += "," + chain;
    filters += ",format=bgra,trim=start_frame=" + std::to_string(index) + ":end_frame=" + std::to_string(index + 1);
    QProcess tool;
    tool.start("ffmpeg",
        {"-v", "error", "-nostdin", "-threads", "1", "-filter_threads", QString::number(Vorlix::Proc::chainThreads),
            "-i", path, "-an", "-vf", QString::fromStdString(filters), "-fps_mode", "passthrough", "-frames:v", "1",
            "-f", "rawvideo", "-pix_fmt", "bgra", "-y", out});
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg " << filters << ": " << tool.readAllStandardError().toStdString();
        return nullptr;
    }
    std::ifstream file(out.toStdString(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t row = static_cast<std::size_t>(clipWidth) * 4;
    if (bytes.size() != row * clipHeight) {
        ADD_FAILURE() << "ffmpeg " << filters << " gave " << bytes.size() << " bytes";
        return nullptr;
    }
    RefPtr<IDataVideo> frame = Vorlix::Proc::ClipPixels::allocateBgra(clipWidth, clipHeight, 1, 1);
    for (int y = 0; y < clipHeight; ++y)
        std::memcpy(frame->GetPlaneData(0) + static_cast<std::ptrdiff_t>(y) * frame->GetLineSize(0),
            bytes.data() + y * row, row);
    if (premultiplied)
        Vorlix::Proc::EffectFrames::premultiply(frame->GetPlaneData(0), frame->GetLineSize(0), clipWidth, clipHeight);
    return frame;
}

struct Bgra
{
    std::uint8_t b = 0, g = 0, r = 0, a = 0;
    bool operator==(const Bgra& o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }
    std::uint8_t operator[](int c) const { return c == 0 ? b : c == 1 ? g : c == 2 ? r : a; }
};

inline std::ostream& operator<<(std::ostream& out, const Bgra& p)
{
    return out << "bgra(" << int(p.b) << ", " << int(p.g) << ", " << int(p.r) << ", " << int(p.a) << ")";
}

inline Bgra pixel(const IDataVideo& frame, int x, int y)
{
    const std::uint8_t* p = frame.GetPlaneData(0) + static_cast<std::ptrdiff_t>(y) * frame.GetLineSize(0) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A BGRA frame of the size whose pixel (x, y) is `at(x, y)`, stored as given (premultiplied values),
// at time `time` (microseconds) lasting 40 ms.
inline RefPtr<IDataVideo> frameOf(
    int width, int height, const std::function<Bgra(int x, int y)>& at, long long time = 0)
{
    RefPtr<IDataVideo> frame = Vorlix::Proc::ClipPixels::allocateBgra(width, height, 1, 1);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = frame->GetPlaneData(0) + static_cast<std::ptrdiff_t>(y) * frame->GetLineSize(0);
        for (int x = 0; x < width; ++x) {
            const Bgra p = at(x, y);
            row[x * 4 + 0] = p.b;
            row[x * 4 + 1] = p.g;
            row[x * 4 + 2] = p.r;
            row[x * 4 + 3] = p.a;
        }
    }
    frame->SetTimeStamp(time);
    frame->SetDuration(40000);
    return frame;
}

// The largest difference of one component between two pictures, and where it is.
struct Difference
{
    int most = 0;
    int x = -1, y = -1, component = -1;
    Bgra ours, theirs;
    bool sizesDiffer = false;

    std::string describe() const
    {
        std::ostringstream text;
        if (sizesDiffer)
            return "the sizes differ";
        text << "largest difference " << most;
        if (x >= 0)
            text << " at (" << x << ", " << y << ") component "
                 << "bgra"[component] << ": " << ours << " against " << theirs;
        return text.str();
    }
};

inline Difference compare(const IDataVideo& ours, const IDataVideo& theirs)
{
    Difference result;
    if (ours.GetWidth() != theirs.GetWidth() || ours.GetHeight() != theirs.GetHeight()) {
        result.sizesDiffer = true;
        result.most = 256;
        return result;
    }
    for (int y = 0; y < static_cast<int>(ours.GetHeight()); ++y)
        for (int x = 0; x < static_cast<int>(ours.GetWidth()); ++x) {
            const Bgra a = pixel(ours, x, y);
            const Bgra b = pixel(theirs, x, y);
            for (int c = 0; c < 4; ++c) {
                const int d = std::abs(int(a[c]) - int(b[c]));
                if (d > result.most) {
                    result.most = d;
                    result.x = x;
                    result.y = y;
                    result.component = c;
                    result.ours = a;
                    result.theirs = b;
                }
            }
        }
    return result;
}

// Frame `index` of the reference clip through `effect` against the ffmpeg tool running the effect's
// own chain on the same file. With `fromStart` the effect sees every frame up to `index` in order
// first (stateful effects); otherwise frame `index` alone.
inline Difference againstTool(IEffectVideo& effect, int index, bool fromStart = false)
{
    Difference failed;
    failed.most = 256;
    const QString path = clip();
    if (path.isEmpty()) {
        ADD_FAILURE() << "no reference clip";
        return failed;
    }
    const std::string chain = chainOf(effect, clipWidth, clipHeight);
    if (chain.empty())
        ADD_FAILURE() << "the effect runs no chain";
    const std::vector<RefPtr<IDataVideo>> frames = decodedFrames(path, index);
    if (frames.empty())
        return failed;
    RefPtr<IDataVideo> ours;
    for (int i = fromStart ? 0 : index; i <= index; ++i)
        ours = applied(effect, frames[static_cast<std::size_t>(i)]);
    const RefPtr<IDataVideo> theirs = toolFrame(path, index, chain);
    if (!ours || !theirs)
        return failed;
    return compare(*ours, *theirs);
}

} // namespace EffectReference
