#pragma once

#include "Serialize/IContentExtractor.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace Serialize {

// Gives back the images and blobs a LocalContentReceiver stored in the same map.
class LocalContentExtractor : public IContentExtractor
{
public:
    explicit LocalContentExtractor(QMap<QString, QByteArray> const& contents);
    ~LocalContentExtractor() override;

    // Null for "Empty", for an unknown name and for bytes that are no PNG.
    Types::Image* GetImage(QString const& name) override;
    // Null for "Empty" and for an unknown name.
    Types::Blob* GetBlob(QString const& name) override;

private:
    QMap<QString, QByteArray> const& m_contents;
};

} // namespace Serialize
