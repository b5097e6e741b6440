#include "Collection/CollectionItemPromo.h"

namespace EditorCollection {

CollectionItemPromo::CollectionItemPromo(CollectionStyle const* style)
    : CollectionItemBase(style)
{ }

CollectionItemPromo::~CollectionItemPromo() = default;

QSize CollectionItemPromo::previewSize() const
{
    return m_size;
}

} // namespace EditorCollection
