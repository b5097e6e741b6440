#pragma once

#include <QString>
#include <QStringList>

namespace Bundle {

// Bounds on what one extraction may write; an archive that goes past them is not extracted.
struct ExtractLimits
{
    qint64 maxEntryBytes = qint64(512) * 1024 * 1024;
    qint64 maxTotalBytes = qint64(4) * 1024 * 1024 * 1024;
    int maxEntries = 100000;
};

// Unpacks every entry of a zip file below folder, each under its stored relative name, and
// returns the paths of the files written. Entries whose names lead out of the folder, and link
// entries, are left out; nothing is ever written through an existing link. An archive that
// cannot be read, or that goes past the limits, gives an empty list and leaves none of its files.
QStringList ExtractAll(QString const& zipPath, QString const& folder);
QStringList ExtractAll(QString const& zipPath, QString const& folder, ExtractLimits const& limits);

} // namespace Bundle
