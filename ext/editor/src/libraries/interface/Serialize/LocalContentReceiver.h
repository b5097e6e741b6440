#pragma once

#include "Serialize/IContentReceiver.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <map>

namespace Serialize {

// Keeps the images (as PNG) and blobs of a write in the caller's map, under fresh braced UUIDs.
// Null content is named "Empty"; the same object always gets the same name.
class LocalContentReceiver : public IContentReceiver
{
public:
    explicit LocalContentReceiver(QMap<QString, QByteArray>& contents);
    ~LocalContentReceiver() override;

    QString const& PutImage(Types::Image const* image) override;
    QString const& PutBlob(Types::Blob const* blob) override;

private:
    QMap<QString, QByteArray>& m_contents;
    std::map<Types::Image const*, QString> m_imageNames;
    std::map<Types::Blob const*, QString> m_blobNames;
};

} // namespace Serialize
