#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <testsupport/TestMedia.h>

namespace MediaTestFiles {

// A copy of an MP4 whose first track carries a display matrix for a clockwise turn (90, 180 or 270),
// written into the track header as a muxer of this decoder release no longer does from a tag.
inline QString turned(const QString& name, const QStringList& ffmpegArguments, int degrees)
{
    const QString target = QDir(Klipwerk::Test::TestMedia::cacheDir()).filePath(name);
    if (QFileInfo::exists(target))
        return target;
    const QString plain = Klipwerk::Test::TestMedia::generate("plain-" + name, ffmpegArguments);
    QFile source(plain);
    if (plain.isEmpty() || !source.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = source.readAll();
    const int box = bytes.indexOf("tkhd");
    if (box < 0)
        return {};
    const bool version1 = bytes.at(box + 4) == char(1);
    const int matrix = box + 4 + (version1 ? 52 : 40);
    const int widthAt = matrix + 36;
    auto read32 = [&](int at) {
        return (static_cast<quint32>(static_cast<quint8>(bytes.at(at))) << 24)
            | (static_cast<quint32>(static_cast<quint8>(bytes.at(at + 1))) << 16)
            | (static_cast<quint32>(static_cast<quint8>(bytes.at(at + 2))) << 8)
            | static_cast<quint32>(static_cast<quint8>(bytes.at(at + 3)));
    };
    const qint32 width = static_cast<qint32>(read32(widthAt) >> 16);
    const qint32 height = static_cast<qint32>(read32(widthAt + 4) >> 16);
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
        const quint32 value = static_cast<quint32>(values[i]);
        for (int k = 0; k < 4; ++k)
            bytes[matrix + i * 4 + k] = static_cast<char>((value >> (24 - 8 * k)) & 0xff);
    }
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return {};
    return target;
}

// 720 x 576 at a pixel aspect of 16:15, turned clockwise.
inline QString turnedSar(int degrees)
{
    return turned(QString("turned%1-sar.mp4").arg(degrees),
        {"-f", "lavfi", "-i", "testsrc2=size=720x576:rate=25:duration=1", "-vf", "setsar=16/15", "-c:v", "libx264",
            "-pix_fmt", "yuv420p"},
        degrees);
}

} // namespace MediaTestFiles
