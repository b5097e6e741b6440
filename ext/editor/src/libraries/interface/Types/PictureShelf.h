#pragma once

#include "Types/Image.h"

#include <QString>

class QIODevice;
class QImage;

namespace Types {

// The pictures of one resource folder, for a catalogue that registers an item per picture. A picture written by
// `write` and kept uncompressed in the resources is handed out in place: no decoding at start-up, and its pixels
// are read from the program's own file only when a tile draws them. Any other picture is decoded as before.
class PictureShelf
{
public:
    // `folder` ends with a slash, as in ":/effects/".
    explicit PictureShelf(QString folder);

    // A new image of the folder's picture `name`: what Image(folder + name) gives, a null one when there is none.
    Image* take(QString const& name) const;

    // Writes the picture as a top-down 32-bit bitmap, which any image reader opens and `take` hands out in place.
    static bool write(QImage const& picture, QIODevice& out);

private:
    QString m_folder;
};

} // namespace Types
