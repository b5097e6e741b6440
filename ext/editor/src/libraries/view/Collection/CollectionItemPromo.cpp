#include "Collection/CollectionItemPromo.h"

#include <utility>

namespace EditorCollection {

CollectionItemPromo::CollectionItemPromo(CollectionStyle const* style)
    : CollectionItemBase(style)
{ }

CollectionItemPromo::~CollectionItemPromo() = default;

QSize CollectionItemPromo::previewSize() const
{
    return m_size;
}

void CollectionItemPromo::setPreviewFile(QString const& file)
{
    if (file == m_previewFile)
        return;
    CollectionItemBase::setPreview(QPixmap());
    m_previewFile = file;
    m_filePicture = QPixmap();
    m_fileRead = false;
}

void CollectionItemPromo::setPreview(QPixmap preview)
{
    m_previewFile.clear();
    m_filePicture = QPixmap();
    m_fileRead = false;
    CollectionItemBase::setPreview(std::move(preview));
}

QPixmap CollectionItemPromo::preview() const
{
    if (m_previewFile.isEmpty())
        return CollectionItemBase::preview();
    if (!m_fileRead) {
        m_filePicture = QPixmap(m_previewFile);
        m_fileRead = true;
    }
    return m_filePicture;
}

} // namespace EditorCollection
