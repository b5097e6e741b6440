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

#include "EventLoopWait.h"

#include <procbase/IDataVideo.h>
#include <testsupport/TestMedia.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace MediaTest {

using Klipwerk::Test::TestMedia;

inline bool waitUntil(std::function<bool()> const& condition, int timeoutMs = 30000)
{
    return TestLoop::waitUntil(condition, timeoutMs);
}

using TestLoop::settle;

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

// A JPEG photo with an EXIF orientation tag (a minimal APP1 segment after the start marker).
inline QString exifJpeg(int orientation, QSize size = QSize(64, 48))
{
    QString const name = QString("exif%1-%2x%3.jpg").arg(orientation).arg(size.width()).arg(size.height());
    return TestMedia::derive(name, [&]() -> std::optional<QByteArray> {
        QString const plain = TestMedia::generate("plain-" + name,
            {"-f", "lavfi", "-i", QString("testsrc2=size=%1x%2:rate=1").arg(size.width()).arg(size.height()),
                "-frames:v", "1"});
        QFile source(plain);
        if (plain.isEmpty() || !source.open(QIODevice::ReadOnly))
            return std::nullopt;
        QByteArray const jpeg = source.readAll();
        if (!jpeg.startsWith("\xff\xd8"))
            return std::nullopt;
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
        return jpeg.left(2) + segment + jpeg.mid(2);
    });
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
