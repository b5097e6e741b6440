#pragma once

#include "Collection/CollectionItemBase.h"

#include <QPixmap>
#include <QSize>
#include <QString>

namespace EditorCollection {

// A promoted tile: no catalogue item behind it, a preview size of its own, a link opened on a click.
class CollectionItemPromo : public CollectionItemBase
{
    Q_OBJECT
public:
    explicit CollectionItemPromo(CollectionStyle const* style);
    ~CollectionItemPromo() override;

    void setSize(QSize size) { m_size = size; }
    // The tile's own size instead of the style's.
    QSize previewSize() const override;

    // The picture of the file, read once, when the tile is first drawn or its preview asked for: a tile of a
    // category not shown costs nothing to decode.
    void setPreviewFile(QString const& file);
    void setPreview(QPixmap preview) override;
    QPixmap preview() const override;

private:
    QSize m_size {-1, -1};
    QString m_previewFile;
    mutable QPixmap m_filePicture;
    mutable bool m_fileRead = false;
};

} // namespace EditorCollection
