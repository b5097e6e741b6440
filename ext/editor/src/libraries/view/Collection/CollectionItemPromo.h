#pragma once

#include "Collection/CollectionItemBase.h"

#include <QSize>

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

private:
    QSize m_size {-1, -1};
};

} // namespace EditorCollection
