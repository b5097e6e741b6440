#pragma once

// Seeds of the fuzz targets that read projects: the timeline written as a project bundle (input byte 0
// then the zip) and as its archive text under three project versions (byte 1, the version, the text).
#include "Bundle/ProjectBundle.h"
#include "Timeline/Object.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>

namespace FuzzSeeds {

inline void writeProjectSeeds(QString const& folder, Timeline::Object const* timeline)
{
    QDir().mkpath(folder);
    QString const bundle = folder + QStringLiteral("/bundle.klwp");
    State::WriteBundle(bundle, timeline);
    QFile in(bundle);
    in.open(QIODevice::ReadOnly);
    QByteArray const zip = in.readAll();
    in.close();
    QFile::remove(bundle);
    QFile zipSeed(folder + QStringLiteral("/seed-zip"));
    zipSeed.open(QIODevice::WriteOnly);
    zipSeed.write(QByteArray(1, '\0') + zip);

    QByteArray archive;
    QMap<QString, QByteArray> blobs;
    State::WriteBundle(archive, blobs, timeline);
    for (char const version : {char(2), char(15), char(22)}) {
        QFile seed(folder + QStringLiteral("/seed-archive-%1").arg(int(version)));
        seed.open(QIODevice::WriteOnly);
        seed.write(QByteArray(1, '\1') + QByteArray(1, version) + archive);
    }
}

} // namespace FuzzSeeds
