#include "Collection/CollectionView.h"

#include "Collection/CollectionAccessibility.h"
#include "Collection/CollectionItemBase.h"
#include "Collection/CollectionSceneBase.h"

#include <QFocusEvent>
#include <QResizeEvent>

CollectionView::CollectionView(QWidget* parent)
    : QGraphicsView(parent)
{
    EditorCollection::CollectionAccessibility::install();
}

CollectionView::~CollectionView() = default;

template <class V> void CollectionView::store(V& field, V const& value, bool arranges)
{
    field = value;
    if (arranges)
        emit needArrangeItems();
}

void CollectionView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    emit needArrangeItems();
}

void CollectionView::focusInEvent(QFocusEvent* event)
{
    QGraphicsView::focusInEvent(event);
    auto* tiles = qobject_cast<EditorCollection::CollectionSceneBase*>(scene());
    if (!tiles)
        return;
    bool const byKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason;
    if (!tiles->currentItem() && byKeyboard && !tiles->currentItems().isEmpty())
        tiles->selectCollectionItem(tiles->currentItems().first());
    else
        EditorCollection::CollectionAccessibility::announceFocus(tiles->currentItem());
}

int CollectionView::previewWidth() const
{
    return m_previewWidth;
}

int CollectionView::previewHeight() const
{
    return m_previewHeight;
}

int CollectionView::textStrings() const
{
    return m_textStrings;
}

int CollectionView::textSpacing() const
{
    return m_textSpacing;
}

int CollectionView::verticalSpacing() const
{
    return m_verticalSpacing;
}

int CollectionView::horisontalSpacing() const
{
    return m_horisontalSpacing;
}

int CollectionView::cMarginLeft() const
{
    return m_cMarginLeft;
}

int CollectionView::cMarginTop() const
{
    return m_cMarginTop;
}

int CollectionView::cMarginRight() const
{
    return m_cMarginRight;
}

int CollectionView::cMarginBottom() const
{
    return m_cMarginBottom;
}

QColor CollectionView::textNormalColor() const
{
    return m_textNormalColor;
}

QColor CollectionView::textHoverColor() const
{
    return m_textHoverColor;
}

QColor CollectionView::textPressedColor() const
{
    return m_textPressedColor;
}

QPixmap CollectionView::inAccessiblePixmap() const
{
    return m_inAccessiblePixmap;
}

QPixmap CollectionView::erroredPixmap() const
{
    return m_erroredPixmap;
}

QPixmap CollectionView::favIconActive() const
{
    return m_favIconActive;
}

QPixmap CollectionView::favIconNormal() const
{
    return m_favIconNormal;
}

QPixmap CollectionView::favIconHover() const
{
    return m_favIconHover;
}

int CollectionView::favIconWidth() const
{
    return m_favIconWidth;
}

int CollectionView::favIconHeight() const
{
    return m_favIconHeight;
}

int CollectionView::favIconMarginH() const
{
    return m_favIconMarginH;
}

int CollectionView::favIconMarginV() const
{
    return m_favIconMarginV;
}

QPixmap CollectionView::removeIconActive() const
{
    return m_removeIconActive;
}

QPixmap CollectionView::removeIconNormal() const
{
    return m_removeIconNormal;
}

QPixmap CollectionView::removeIconHover() const
{
    return m_removeIconHover;
}

int CollectionView::removeIconWidth() const
{
    return m_removeIconWidth;
}

int CollectionView::removeIconHeight() const
{
    return m_removeIconHeight;
}

int CollectionView::removeIconMarginH() const
{
    return m_removeIconMarginH;
}

int CollectionView::removeIconMarginV() const
{
    return m_removeIconMarginV;
}

QPixmap CollectionView::newItemPixmap() const
{
    return m_newItemPixmap;
}

int CollectionView::newItemWidth() const
{
    return m_newItemWidth;
}

int CollectionView::newItemHeight() const
{
    return m_newItemHeight;
}

QPixmap CollectionView::newCategoryPixmap() const
{
    return m_newCategoryPixmap;
}

int CollectionView::newCategoryWidth() const
{
    return m_newCategoryWidth;
}

int CollectionView::newCategoryHeight() const
{
    return m_newCategoryHeight;
}

void CollectionView::setPreviewWidth(int value)
{
    store(m_previewWidth, value, true);
}

void CollectionView::setPreviewHeight(int value)
{
    store(m_previewHeight, value, true);
}

void CollectionView::setTextStrings(int value)
{
    store(m_textStrings, value, true);
}

void CollectionView::setTextSpacing(int value)
{
    store(m_textSpacing, value, true);
}

void CollectionView::setVerticalSpacing(int value)
{
    store(m_verticalSpacing, value, true);
}

void CollectionView::setHorisontalSpacing(int value)
{
    store(m_horisontalSpacing, value, true);
}

void CollectionView::setCMarginLeft(int value)
{
    store(m_cMarginLeft, value, true);
}

void CollectionView::setCMarginTop(int value)
{
    store(m_cMarginTop, value, true);
}

void CollectionView::setCMarginRight(int value)
{
    store(m_cMarginRight, value, true);
}

void CollectionView::setCMarginBottom(int value)
{
    store(m_cMarginBottom, value, true);
}

void CollectionView::setTextNormalColor(QColor const& value)
{
    store(m_textNormalColor, value, true);
}

void CollectionView::setTextHoverColor(QColor const& value)
{
    store(m_textHoverColor, value, true);
}

void CollectionView::setTextPressedColor(QColor const& value)
{
    store(m_textPressedColor, value, true);
}

void CollectionView::setInAccessiblePixmap(QPixmap const& value)
{
    store(m_inAccessiblePixmap, value, false);
}

void CollectionView::setErroredPixmap(QPixmap const& value)
{
    store(m_erroredPixmap, value, false);
}

void CollectionView::setFavIconActive(QPixmap const& value)
{
    store(m_favIconActive, value, false);
}

void CollectionView::setFavIconNormal(QPixmap const& value)
{
    store(m_favIconNormal, value, false);
}

void CollectionView::setFavIconHover(QPixmap const& value)
{
    store(m_favIconHover, value, false);
}

void CollectionView::setFavIconWidth(int value)
{
    store(m_favIconWidth, value, false);
}

void CollectionView::setFavIconHeight(int value)
{
    store(m_favIconHeight, value, false);
}

void CollectionView::setFavIconMarginH(int value)
{
    store(m_favIconMarginH, value, false);
}

void CollectionView::setFavIconMarginV(int value)
{
    store(m_favIconMarginV, value, false);
}

void CollectionView::setRemoveIconActive(QPixmap const& value)
{
    store(m_removeIconActive, value, false);
}

void CollectionView::setRemoveIconNormal(QPixmap const& value)
{
    store(m_removeIconNormal, value, false);
}

void CollectionView::setRemoveIconHover(QPixmap const& value)
{
    store(m_removeIconHover, value, false);
}

void CollectionView::setRemoveIconWidth(int value)
{
    store(m_removeIconWidth, value, false);
}

void CollectionView::setRemoveIconHeight(int value)
{
    store(m_removeIconHeight, value, false);
}

void CollectionView::setRemoveIconMarginH(int value)
{
    store(m_removeIconMarginH, value, false);
}

void CollectionView::setRemoveIconMarginV(int value)
{
    store(m_removeIconMarginV, value, false);
}

void CollectionView::setNewItemPixmap(QPixmap const& value)
{
    store(m_newItemPixmap, value, false);
}

void CollectionView::setNewItemWidth(int value)
{
    store(m_newItemWidth, value, false);
}

void CollectionView::setNewItemHeight(int value)
{
    store(m_newItemHeight, value, false);
}

void CollectionView::setNewCategoryPixmap(QPixmap const& value)
{
    store(m_newCategoryPixmap, value, false);
}

void CollectionView::setNewCategoryWidth(int value)
{
    store(m_newCategoryWidth, value, false);
}

void CollectionView::setNewCategoryHeight(int value)
{
    store(m_newCategoryHeight, value, false);
}
