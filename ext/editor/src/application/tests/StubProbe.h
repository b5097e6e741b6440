#pragma once

// What ffprobe reads of a written media file, for the stub-project tests.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace Klipwerk::Test::Stub {

struct ProbedStream
{
    QString type; // "video" or "audio"
    QString codec;
    int width = 0;
    int height = 0;
    QString frameRate; // "30000/1001"
    int sampleRate = 0;
};

struct Probed
{
    bool ok = false;
    QString container; // ffprobe's format name: "mov,mp4,m4a,3gp,3g2,mj2"
    double durationMs = 0;
    QList<ProbedStream> streams;
};

inline Probed probe(QString const& path)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
        {"-v", "error", "-show_entries",
            "format=format_name,duration:stream=codec_type,codec_name,width,height,r_frame_rate,sample_rate", "-of",
            "json", path});
    Probed result;
    if (!ffprobe.waitForFinished(60000) || ffprobe.exitCode() != 0)
        return result;
    QJsonObject const root = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
    QJsonObject const format = root.value("format").toObject();
    result.container = format.value("format_name").toString();
    result.durationMs = format.value("duration").toString().toDouble() * 1000;
    for (auto const& value : root.value("streams").toArray()) {
        QJsonObject const stream = value.toObject();
        result.streams.append({stream.value("codec_type").toString(), stream.value("codec_name").toString(),
            stream.value("width").toInt(), stream.value("height").toInt(), stream.value("r_frame_rate").toString(),
            stream.value("sample_rate").toString().toInt()});
    }
    result.ok = true;
    return result;
}

} // namespace Klipwerk::Test::Stub
