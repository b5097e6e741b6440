#pragma once

// Crafted zip files and small helpers of the bundle tests.

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(QString const& text, std::ostream* stream)
{
    *stream << '"' << text.toStdString() << '"';
}

namespace BundleTest {

struct Entry
{
    QString name;
    QByteArray bytes;
    bool symlink = false;
};

// Writes entries as given, names unchecked; a link entry holds its target as its content.
inline bool writeZip(QString const& path, QList<Entry> const& entries)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (Entry const& entry : entries) {
        QuaZipNewInfo info(entry.name);
        if (entry.symlink)
            info.externalAttr = quint32(0120777) << 16;
        else
            info.externalAttr = quint32(0100644) << 16;
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION))
            return false;
        file.write(entry.bytes);
        file.close();
    }
    zip.close();
    return zip.getZipError() == ZIP_OK;
}

// The entry names in stored order.
inline QStringList zipEntries(QString const& path)
{
    QuaZip zip(path);
    QStringList names;
    if (!zip.open(QuaZip::mdUnzip))
        return names;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile())
        names.append(zip.getCurrentFileName());
    return names;
}

inline QByteArray readFile(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(QString const& path, QByteArray const& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace BundleTest
