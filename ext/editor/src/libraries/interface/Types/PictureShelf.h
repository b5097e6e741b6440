#pragma once

#include "Types/Image.h"

#include <QHash>
#include <QImage>
#include <QString>

namespace Types {

// The pictures of one resource folder, for a catalogue that registers an item per picture: the first request
// decodes all of them on worker threads at once, where one after the other they held up the start of the
// program. Each picture is handed out once from the shelf; asked for again, it is read anew.
class PictureShelf
{
public:
    // `folder` ends with a slash, as in ":/effects/".
    explicit PictureShelf(QString folder);
    ~PictureShelf();

    // A new image of the folder's picture `name`: what Image(folder + name) gives, a null one when there is none.
    Image* take(QString const& name);

private:
    void fill();

    QString m_folder;
    bool m_filled = false;
    QHash<QString, QImage> m_pictures;
};

} // namespace Types
