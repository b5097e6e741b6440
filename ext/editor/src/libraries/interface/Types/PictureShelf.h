#pragma once

#include "Types/Image.h"

#include <QByteArray>
#include <QHash>
#include <QString>

class QDir;
class QImage;

namespace Types {

// The pictures of one resource folder, for a catalogue that registers an item per picture. The pictures a `Writer`
// shelved lie back to back in one uncompressed resource, with an index of where each lies and how large it is: a
// picture is handed out in place, from the index alone, so that its pixels are read from the program's own file
// only when a tile draws them (a lookup of a resource of its own would read the page it starts on). Any other
// picture is decoded as before.
class PictureShelf
{
public:
    // `folder` ends with a slash, as in ":/effects/".
    explicit PictureShelf(QString folder);

    // A new image of the folder's picture `name`: what Image(folder + name) gives, a null one when there is none.
    Image* take(QString const& name) const;

    // The shelved picture `name` as it ships: a top-down 32-bit bitmap any image reader opens, over the program's
    // own bytes; empty when the shelf holds none of that name.
    QByteArray file(QString const& name) const;

    // Gathers the pictures of one folder at build time and writes them as a shelf reads them.
    class Writer
    {
    public:
        bool add(QString const& name, QImage const& picture);
        int count() const { return m_count; }
        // Writes the pictures, their index and `listName`, a resource list naming both under `prefix`
        // (as in "/effects"), into `folder`.
        bool finish(QDir const& folder, QString const& listName, QString const& prefix) const;

    private:
        QByteArray m_pictures;
        QByteArray m_index;
        int m_count = 0;
    };

private:
    struct Entry
    {
        qint64 file = 0;
        qint64 bytes = 0;
        qint64 pixels = 0;
        int width = 0;
        int height = 0;
        bool alpha = false;
    };

    QString m_folder;
    uchar const* m_pictures = nullptr;
    QHash<QString, Entry> m_entries;
};

} // namespace Types
