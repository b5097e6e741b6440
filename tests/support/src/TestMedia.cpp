#include "testsupport/TestMedia.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <glog/logging.h>

namespace Klipwerk::Test {

namespace {

QString sizeText(const QSize& size)
{
    return QString("%1x%2").arg(size.width()).arg(size.height());
}

// A name unique to the arguments, so different specs never share a file.
QString cachedName(const QString& stem, const QStringList& arguments, const QString& extension)
{
    const QByteArray hash = QCryptographicHash::hash(arguments.join('\x1f').toUtf8(), QCryptographicHash::Sha1);
    return stem + "-" + QString::fromLatin1(hash.toHex().left(12)) + "." + extension;
}

} // namespace

QString TestMedia::cacheDir()
{
    static const QString dir = [] {
        const QString fromEnv = qEnvironmentVariable("KW_TEST_MEDIA_CACHE");
        if (!fromEnv.isEmpty()) {
            QDir().mkpath(fromEnv);
            return fromEnv;
        }
        static QTemporaryDir own(QDir::tempPath() + "/kwmedia-XXXXXX");
        return own.path();
    }();
    return dir;
}

QString TestMedia::generate(const QString& fileName, const QStringList& arguments)
{
    const QString target = QDir(cacheDir()).filePath(fileName);
    if (QFileInfo::exists(target))
        return target;

    // Parallel test processes may ask for the same file: write aside, then rename atomically.
    const QString partial = target + QString(".part%1.").arg(QCoreApplication::applicationPid())
                            + QFileInfo(fileName).suffix();
    QStringList args{"-hide_banner", "-loglevel", "error", "-y"};
    args << arguments << partial;

    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start("ffmpeg", args);
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        LOG(ERROR) << "ffmpeg failed for " << fileName.toStdString() << ": " << ffmpeg.readAll().toStdString();
        QFile::remove(partial);
        return {};
    }
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        if (!QFileInfo::exists(target))
            return {};
    }
    return target;
}

QString TestMedia::video(const VideoSpec& spec)
{
    QStringList args{"-f", "lavfi", "-i",
                     QString("testsrc2=duration=%1:size=%2:rate=%3")
                         .arg(spec.durationSec)
                         .arg(sizeText(spec.size))
                         .arg(spec.rate)};
    if (spec.withAudio)
        args << "-f" << "lavfi" << "-i" << QString("sine=frequency=440:duration=%1").arg(spec.durationSec);
    args << "-c:v" << spec.codec;
    if (spec.codec == "libx264" || spec.codec == "mpeg4")
        args << "-pix_fmt" << "yuv420p";
    if (spec.withAudio)
        args << "-c:a" << spec.audioCodec << "-shortest";
    return generate(cachedName("video", args, spec.container), args);
}

QString TestMedia::audio(const AudioSpec& spec)
{
    const QStringList args{"-f", "lavfi", "-i",
                           QString("sine=frequency=%1:sample_rate=%2:duration=%3")
                               .arg(spec.frequency)
                               .arg(spec.sampleRate)
                               .arg(spec.durationSec),
                           "-ac", QString::number(spec.channels), "-c:a", spec.codec};
    return generate(cachedName("audio", args, spec.container), args);
}

QString TestMedia::still(const StillSpec& spec)
{
    const QStringList args{"-f", "lavfi", "-i", QString("testsrc2=size=%1:rate=1").arg(sizeText(spec.size)),
                           "-frames:v", "1"};
    return generate(cachedName("still", args, spec.container), args);
}

} // namespace Klipwerk::Test
