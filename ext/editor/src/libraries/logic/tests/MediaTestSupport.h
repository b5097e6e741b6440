#pragma once

#include "Connection/Synchronizer.h"
#include "Core/ExecutorFactory.h"
#include "Media/Controller.h"
#include "Media/File.h"
#include "Media/FileOpenFailedNotification.h"
#include "Media/View.h"
#include "PubSub/Subscriber.h"
#include "Task/Controller.h"
#include "Types/String.h"

#include <procbase/IDataVideo.h>
#include <testsupport/TestMedia.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace MediaTest {

using Klipwerk::Test::TestMedia;

inline bool waitUntil(std::function<bool()> const& condition, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

inline void settle()
{
    for (int pass = 0; pass < 5; ++pass)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Frame i is one colour that encodes i; lossless, 64x48.
inline QString indexClip(int rate, int seconds)
{
    return TestMedia::generate(QString("sourcepipe-index-%1-%2.mkv").arg(rate).arg(seconds),
        QStringList {"-f", "lavfi", "-i",
            QString("color=c=black:s=64x48:r=%1:d=%2,format=rgb24,geq=r='mod(N\\,16)*16+8':g='floor(N/16)*16+8':b=128")
                .arg(rate)
                .arg(seconds),
            "-c:v", "ffv1", "-pix_fmt", "bgr0"});
}

// The index an indexClip frame shows, from the centre of a BGRA picture (read only).
inline int indexOf(Vorlix::Proc::IDataVideo const& frame)
{
    std::uint8_t const* p
        = frame.GetPlaneData(0) + (frame.GetHeight() / 2) * frame.GetLineSize(0) + (frame.GetWidth() / 2) * 4;
    return static_cast<int>(std::lround((p[2] - 8) / 16.0) + 16 * std::lround((p[1] - 8) / 16.0));
}

// The 3 s, 640 x 360, 25 fps H.264 clip with AAC sound.
inline QString mp4()
{
    Klipwerk::Test::VideoSpec spec;
    spec.size = QSize(640, 360);
    spec.rate = 25;
    spec.durationSec = 3.0;
    return TestMedia::video(spec);
}

// A copy of an MP4 whose first track header carries a clockwise turn (this decoder release's muxer
// writes no display matrix from a tag).
inline QString turned(QString const& name, QStringList const& ffmpegArguments, int degrees)
{
    QString const target = QDir(TestMedia::cacheDir()).filePath(name);
    if (QFileInfo::exists(target))
        return target;
    QString const plain = TestMedia::generate("plain-" + name, ffmpegArguments);
    QFile source(plain);
    if (plain.isEmpty() || !source.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = source.readAll();
    int const box = bytes.indexOf("tkhd");
    if (box < 0)
        return {};
    int const matrix = box + 4 + (bytes.at(box + 4) == char(1) ? 52 : 40);
    auto read32 = [&](int at) {
        quint32 value = 0;
        for (int k = 0; k < 4; ++k)
            value = (value << 8) | static_cast<quint8>(bytes.at(at + k));
        return value;
    };
    qint32 const width = static_cast<qint32>(read32(matrix + 36) >> 16);
    qint32 const height = static_cast<qint32>(read32(matrix + 40) >> 16);
    qint32 a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    if (degrees == 90) {
        a = 0, b = 1, c = -1, d = 0, tx = height;
    } else if (degrees == 180) {
        a = -1, d = -1, tx = width, ty = height;
    } else if (degrees == 270) {
        a = 0, b = -1, c = 1, d = 0, ty = width;
    }
    qint32 const values[9] = {a * 65536, b * 65536, 0, c * 65536, d * 65536, 0, tx * 65536, ty * 65536, 1 << 30};
    for (int i = 0; i < 9; ++i) {
        for (int k = 0; k < 4; ++k)
            bytes[matrix + i * 4 + k] = static_cast<char>((static_cast<quint32>(values[i]) >> (24 - 8 * k)) & 0xff);
    }
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return {};
    return target;
}

// 720 x 576 at a pixel aspect of 16:15, turned clockwise by `degrees`.
inline QString turnedSar(int degrees)
{
    return turned(QString("turned%1-sar.mp4").arg(degrees),
        {"-f", "lavfi", "-i", "testsrc2=size=720x576:rate=25:duration=1", "-vf", "setsar=16/15", "-c:v", "libx264",
            "-pix_fmt", "yuv420p"},
        degrees);
}

// A JPEG photo with an EXIF orientation tag (a minimal APP1 segment after the start marker).
inline QString exifJpeg(int orientation, QSize size = QSize(64, 48))
{
    QString const name = QString("exif%1-%2x%3.jpg").arg(orientation).arg(size.width()).arg(size.height());
    QString const target = QDir(TestMedia::cacheDir()).filePath(name);
    if (QFileInfo::exists(target))
        return target;
    QString const plain = TestMedia::generate("plain-" + name,
        {"-f", "lavfi", "-i", QString("testsrc2=size=%1x%2:rate=1").arg(size.width()).arg(size.height()), "-frames:v",
            "1"});
    QFile source(plain);
    if (plain.isEmpty() || !source.open(QIODevice::ReadOnly))
        return {};
    QByteArray const jpeg = source.readAll();
    QByteArray tiff;
    tiff.append("MM\0*", 4);
    tiff.append("\0\0\0\x08", 4); // IFD0 at offset 8
    tiff.append("\0\x01", 2); // one entry
    tiff.append("\x01\x12\0\x03\0\0\0\x01", 8); // Orientation, SHORT, count 1
    tiff.append(char(0));
    tiff.append(static_cast<char>(orientation));
    tiff.append("\0\0", 2);
    tiff.append("\0\0\0\0", 4); // no next IFD
    QByteArray app1;
    app1.append("Exif\0\0", 6);
    app1.append(tiff);
    int const length = app1.size() + 2;
    QByteArray segment;
    segment.append("\xff\xe1", 2);
    segment.append(static_cast<char>(length >> 8));
    segment.append(static_cast<char>(length & 0xff));
    segment.append(app1);
    QByteArray const result = jpeg.left(2) + segment + jpeg.mid(2);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(result) != result.size())
        return {};
    return target;
}

// Writes `content` into the cache under `name` (for damaged files).
inline QString written(QString const& name, QByteArray const& content)
{
    QString const target = QDir(TestMedia::cacheDir()).filePath(name);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
        return {};
    return target;
}

// A requester of media files: adds records to be opened and follows them.
class FileRequester : public Media::View<Media::File>
{
public:
    FileRequester()
        : PubSub::Agent("FileRequester")
    { }

    Media::File* open(QString const& path, long long length = 0)
    {
        auto* file = new Media::File;
        m_paths.push_back(std::make_unique<Types::String>(path));
        file->path = m_paths.back().get();
        file->isOpening = true;
        file->length = length;
        doAdd(file, false);
        return file;
    }

    void close(Media::File const* file) { doRemove(file); }

    bool waitDone(Media::File const* file, int timeoutMs = 30000)
    {
        return waitUntil([&] { return !knows(file) || !file->isOpening; }, timeoutMs);
    }

    int opened = 0;
    int failed = 0;
    std::vector<Media::File> changes; // each state an observed record changed to

protected:
    void fileOpened(Media::File const*) override { ++opened; }
    void fileFailed(Media::File const*) override { ++failed; }
    void fileChanged(Media::File const* file, Media::File const* before, Media::File const* after) override
    {
        Media::View<Media::File>::fileChanged(file, before, after);
        changes.push_back(*after);
    }

private:
    std::vector<std::unique_ptr<Types::String>> m_paths;
};

// Collects the open failures of every file.
class FailureListener : public PubSub::Subscriber<Media::FileOpenFailedNotification>
{
public:
    FailureListener()
        : PubSub::Agent("FailureListener")
    {
        subscribeAll(typeid(Media::File).name());
    }
    void notify(Media::FileOpenFailedNotification const& message) override
    {
        files.push_back(message.object);
        errors += message.errors.size();
    }
    std::vector<Media::File const*> files;
    int errors = 0;
};

// The controllers a media test needs, in start-up order.
struct Rig
{
    Connection::Synchronizer links;
    Task::Controller tasks;
    Core::ExecutorFactory factory;
    Media::Controller media {&factory, &factory, &factory};
};

} // namespace MediaTest
