#include "testsupport/TestMedia.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QSaveFile>
#include <QTemporaryDir>

#include <glog/logging.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Klipwerk::Test {

namespace {

QString sizeText(const QSize& size)
{
    return QString("%1x%2").arg(size.width()).arg(size.height());
}

// What a child still running is doing, from its stat line: its name (still this program's when it never got to
// run its own), state and the call it sleeps in.
QString processState(qint64 pid)
{
    if (pid <= 0)
        return {};
    QFile stat(QString("/proc/%1/stat").arg(pid));
    QFile wchan(QString("/proc/%1/wchan").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    QString text = " (still running: " + QString::fromLocal8Bit(stat.readAll()).section(' ', 1, 2);
    if (wchan.open(QIODevice::ReadOnly))
        text += " in " + QString::fromLocal8Bit(wchan.readAll());
    return text + ")";
}

// Runs ffmpeg to its end within the time; empty when it succeeded, else what went wrong. Started by posix_spawn, not
// QProcess: Qt starts a child by a bare clone that the thread sanitizer does not see, and such a child, before it
// runs the program, can spin for ever on a lock of the sanitizer that another thread held at that moment.
QString runFfmpeg(const QStringList& arguments, const QString& logPath, int timeoutMs)
{
    std::vector<QByteArray> words {QByteArray("ffmpeg")};
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const QByteArray log = QFile::encodeName(logPath);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return QString("not started: ") + QString::fromLocal8Bit(std::strerror(spawned));
    const QDeadlineTimer deadline(timeoutMs);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return QString("lost: ") + QString::fromLocal8Bit(std::strerror(errno));
        if (deadline.hasExpired()) {
            const QString state = processState(pid);
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            QFile::remove(logPath);
            return "timed out" + state;
        }
        // No event tells a child's end here; it is asked again soon.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    QFile output(logPath);
    const QString said = output.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(output.readAll()) : QString();
    output.remove();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QString("ended with status %1: ").arg(status) + said;
    return {};
}

// A name unique to the arguments, so different specs never share a file.
QString cachedName(const QString& stem, const QStringList& arguments, const QString& extension)
{
    const QByteArray hash = QCryptographicHash::hash(arguments.join('\x1f').toUtf8(), QCryptographicHash::Sha1);
    return stem + "-" + QString::fromLatin1(hash.toHex().left(12)) + "." + extension;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a display matrix for a clockwise turn into the first track header of an MP4.
bool turnTrack(QByteArray& bytes, int degrees)
{
    const int box = bytes.indexOf("tkhd");
    if (box < 0 || box + 5 > bytes.size())
        return false;
    const int matrix = box + 4 + (bytes.at(box + 4) == char(1) ? 52 : 40);
    if (matrix + 44 > bytes.size())
        return false;
    auto read32 = [&](int at) {
        quint32 value = 0;
        for (int k = 0; k < 4; ++k)
            value = (value << 8) | static_cast<quint8>(bytes.at(at + k));
        return value;
    };
    const qint32 width = static_cast<qint32>(read32(matrix + 36) >> 16);
    const qint32 height = static_cast<qint32>(read32(matrix + 40) >> 16);
    qint32 a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    if (degrees == 90) {
        a = 0, b = 1, c = -1, d = 0, tx = height;
    } else if (degrees == 180) {
        a = -1, d = -1, tx = width, ty = height;
    } else if (degrees == 270) {
        a = 0, b = -1, c = 1, d = 0, ty = width;
    }
    const qint32 values[9] = {a * 65536, b * 65536, 0, c * 65536, d * 65536, 0, tx * 65536, ty * 65536, 1 << 30};
    for (int i = 0; i < 9; ++i) {
        for (int k = 0; k < 4; ++k)
            bytes[matrix + i * 4 + k] = static_cast<char>((static_cast<quint32>(values[i]) >> (24 - 8 * k)) & 0xff);
    }
    return true;
}

} // namespace

bool writeFileAtomically(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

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
    const QString partial
        = target + QString(".part%1.").arg(QCoreApplication::applicationPid()) + QFileInfo(fileName).suffix();
    QStringList args {"-hide_banner", "-loglevel", "error", "-y"};
    args << arguments << partial;

    const QString failure = runFfmpeg(args, partial + ".log", 120000);
    if (!failure.isEmpty()) {
        LOG(ERROR) << "ffmpeg failed for " << fileName.toStdString() << ": " << failure.toStdString();
        QFile::remove(partial);
        return {};
    }
    // Not QFile::rename: when another process has put the file in place meanwhile, it falls back to copying
    // over the finished file in place, which readers then see half-written. rename(2) replaces it whole.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(partial);
        return {};
    }
    return target;
}

QString TestMedia::derive(const QString& fileName, const std::function<std::optional<QByteArray>()>& make)
{
    const QString target = QDir(cacheDir()).filePath(fileName);
    if (QFileInfo::exists(target))
        return target;
    const std::optional<QByteArray> content = make();
    if (!content || !writeFileAtomically(target, *content))
        return {};
    return target;
}

QString TestMedia::written(const QString& fileName, const QByteArray& content)
{
    const QString target = QDir(cacheDir()).filePath(fileName);
    return writeFileAtomically(target, content) ? target : QString();
}

QString TestMedia::turned(const QString& fileName, const QStringList& ffmpegArguments, int degrees)
{
    return derive(fileName, [&]() -> std::optional<QByteArray> {
        const QString plain = generate("plain-" + fileName, ffmpegArguments);
        QByteArray bytes = plain.isEmpty() ? QByteArray() : readAll(plain);
        if (!turnTrack(bytes, degrees))
            return std::nullopt;
        return bytes;
    });
}

QString TestMedia::turnedSar(int degrees)
{
    return turned(QString("turned%1-sar.mp4").arg(degrees),
        {"-f", "lavfi", "-i", "testsrc2=size=720x576:rate=25:duration=1", "-vf", "setsar=16/15", "-c:v", "libx264",
            "-pix_fmt", "yuv420p"},
        degrees);
}

QString TestMedia::video(const VideoSpec& spec)
{
    QStringList args {"-f", "lavfi", "-i",
        QString("testsrc2=duration=%1:size=%2:rate=%3").arg(spec.durationSec).arg(sizeText(spec.size)).arg(spec.rate)};
    if (spec.withAudio)
        args << "-f"
             << "lavfi"
             << "-i" << QString("sine=frequency=440:duration=%1").arg(spec.durationSec);
    args << "-c:v" << spec.codec;
    if (spec.codec == "libx264" || spec.codec == "mpeg4")
        args << "-pix_fmt"
             << "yuv420p";
    if (spec.withAudio)
        args << "-c:a" << spec.audioCodec << "-shortest";
    return generate(cachedName("video", args, spec.container), args);
}

QString TestMedia::audio(const AudioSpec& spec)
{
    const QStringList args {"-f", "lavfi", "-i",
        QString("sine=frequency=%1:sample_rate=%2:duration=%3")
            .arg(spec.frequency)
            .arg(spec.sampleRate)
            .arg(spec.durationSec),
        "-ac", QString::number(spec.channels), "-c:a", spec.codec};
    return generate(cachedName("audio", args, spec.container), args);
}

QString TestMedia::still(const StillSpec& spec)
{
    const QStringList args {
        "-f", "lavfi", "-i", QString("testsrc2=size=%1:rate=1").arg(sizeText(spec.size)), "-frames:v", "1"};
    return generate(cachedName("still", args, spec.container), args);
}

} // namespace Klipwerk::Test
