#pragma once

#include "Collection/CollectionStyle.h"

#include <QColor>
#include <QGraphicsView>
#include <QPixmap>

// The tile view of a catalogue page. Every size, margin, colour and picture of the tiles is a Qt
// property that the application's style sheet sets; a change of one of the layout values (the first
// thirteen) asks the scene to arrange its tiles again. A screen reader reads it as a list of its tiles.
class CollectionView : public QGraphicsView, public CollectionStyle
{
    Q_OBJECT
    Q_PROPERTY(int previewWidth READ previewWidth WRITE setPreviewWidth)
    Q_PROPERTY(int previewHeight READ previewHeight WRITE setPreviewHeight)
    Q_PROPERTY(int textStrings READ textStrings WRITE setTextStrings)
    Q_PROPERTY(int textSpacing READ textSpacing WRITE setTextSpacing)
    Q_PROPERTY(int verticalSpacing READ verticalSpacing WRITE setVerticalSpacing)
    Q_PROPERTY(int horisontalSpacing READ horisontalSpacing WRITE setHorisontalSpacing)
    Q_PROPERTY(int cMarginLeft READ cMarginLeft WRITE setCMarginLeft)
    Q_PROPERTY(int cMarginTop READ cMarginTop WRITE setCMarginTop)
    Q_PROPERTY(int cMarginRight READ cMarginRight WRITE setCMarginRight)
    Q_PROPERTY(int cMarginBottom READ cMarginBottom WRITE setCMarginBottom)
    Q_PROPERTY(QColor textNormalColor READ textNormalColor WRITE setTextNormalColor)
    Q_PROPERTY(QColor textHoverColor READ textHoverColor WRITE setTextHoverColor)
    Q_PROPERTY(QColor textPressedColor READ textPressedColor WRITE setTextPressedColor)
    Q_PROPERTY(QPixmap inAccessiblePixmap READ inAccessiblePixmap WRITE setInAccessiblePixmap)
    Q_PROPERTY(QPixmap erroredPixmap READ erroredPixmap WRITE setErroredPixmap)
    Q_PROPERTY(QPixmap favIconActive READ favIconActive WRITE setFavIconActive)
    Q_PROPERTY(QPixmap favIconNormal READ favIconNormal WRITE setFavIconNormal)
    Q_PROPERTY(QPixmap favIconHover READ favIconHover WRITE setFavIconHover)
    Q_PROPERTY(int favIconWidth READ favIconWidth WRITE setFavIconWidth)
    Q_PROPERTY(int favIconHeight READ favIconHeight WRITE setFavIconHeight)
    Q_PROPERTY(int favIconMarginH READ favIconMarginH WRITE setFavIconMarginH)
    Q_PROPERTY(int favIconMarginV READ favIconMarginV WRITE setFavIconMarginV)
    Q_PROPERTY(QPixmap removeIconActive READ removeIconActive WRITE setRemoveIconActive)
    Q_PROPERTY(QPixmap removeIconNormal READ removeIconNormal WRITE setRemoveIconNormal)
    Q_PROPERTY(QPixmap removeIconHover READ removeIconHover WRITE setRemoveIconHover)
    Q_PROPERTY(int removeIconWidth READ removeIconWidth WRITE setRemoveIconWidth)
    Q_PROPERTY(int removeIconHeight READ removeIconHeight WRITE setRemoveIconHeight)
    Q_PROPERTY(int removeIconMarginH READ removeIconMarginH WRITE setRemoveIconMarginH)
    Q_PROPERTY(int removeIconMarginV READ removeIconMarginV WRITE setRemoveIconMarginV)
    Q_PROPERTY(QPixmap newItemPixmap READ newItemPixmap WRITE setNewItemPixmap)
    Q_PROPERTY(int newItemWidth READ newItemWidth WRITE setNewItemWidth)
    Q_PROPERTY(int newItemHeight READ newItemHeight WRITE setNewItemHeight)
    Q_PROPERTY(QPixmap newCategoryPixmap READ newCategoryPixmap WRITE setNewCategoryPixmap)
    Q_PROPERTY(int newCategoryWidth READ newCategoryWidth WRITE setNewCategoryWidth)
    Q_PROPERTY(int newCategoryHeight READ newCategoryHeight WRITE setNewCategoryHeight)

public:
    explicit CollectionView(QWidget* parent = nullptr);
    ~CollectionView() override;

    int previewWidth() const override;
    int previewHeight() const override;
    int textStrings() const override;
    int textSpacing() const override;
    int verticalSpacing() const override;
    int horisontalSpacing() const override;
    int cMarginLeft() const override;
    int cMarginTop() const override;
    int cMarginRight() const override;
    int cMarginBottom() const override;
    QColor textNormalColor() const override;
    QColor textHoverColor() const override;
    QColor textPressedColor() const override;
    QPixmap inAccessiblePixmap() const override;
    QPixmap erroredPixmap() const override;
    QPixmap favIconActive() const override;
    QPixmap favIconNormal() const override;
    QPixmap favIconHover() const override;
    int favIconWidth() const override;
    int favIconHeight() const override;
    int favIconMarginH() const override;
    int favIconMarginV() const override;
    QPixmap removeIconActive() const override;
    QPixmap removeIconNormal() const override;
    QPixmap removeIconHover() const override;
    int removeIconWidth() const override;
    int removeIconHeight() const override;
    int removeIconMarginH() const override;
    int removeIconMarginV() const override;
    QPixmap newItemPixmap() const override;
    int newItemWidth() const override;
    int newItemHeight() const override;
    QPixmap newCategoryPixmap() const override;
    int newCategoryWidth() const override;
    int newCategoryHeight() const override;

    void setPreviewWidth(int value);
    void setPreviewHeight(int value);
    void setTextStrings(int value);
    void setTextSpacing(int value);
    void setVerticalSpacing(int value);
    void setHorisontalSpacing(int value);
    void setCMarginLeft(int value);
    void setCMarginTop(int value);
    void setCMarginRight(int value);
    void setCMarginBottom(int value);
    void setTextNormalColor(QColor const& value);
    void setTextHoverColor(QColor const& value);
    void setTextPressedColor(QColor const& value);
    void setInAccessiblePixmap(QPixmap const& value);
    void setErroredPixmap(QPixmap const& value);
    void setFavIconActive(QPixmap const& value);
    void setFavIconNormal(QPixmap const& value);
    void setFavIconHover(QPixmap const& value);
    void setFavIconWidth(int value);
    void setFavIconHeight(int value);
    void setFavIconMarginH(int value);
    void setFavIconMarginV(int value);
    void setRemoveIconActive(QPixmap const& value);
    void setRemoveIconNormal(QPixmap const& value);
    void setRemoveIconHover(QPixmap const& value);
    void setRemoveIconWidth(int value);
    void setRemoveIconHeight(int value);
    void setRemoveIconMarginH(int value);
    void setRemoveIconMarginV(int value);
    void setNewItemPixmap(QPixmap const& value);
    void setNewItemWidth(int value);
    void setNewItemHeight(int value);
    void setNewCategoryPixmap(QPixmap const& value);
    void setNewCategoryWidth(int value);
    void setNewCategoryHeight(int value);

signals:
    void needArrangeItems();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A view reached from the keyboard starts on its first tile when none is selected.
    void focusInEvent(QFocusEvent* event) override;

private:
    template <class V> void store(V& field, V const& value, bool arranges);

    int m_previewWidth = 10;
    int m_previewHeight = 10;
    int m_textStrings = 1;
    int m_textSpacing = 0;
    int m_verticalSpacing = 0;
    int m_horisontalSpacing = 0;
    int m_cMarginLeft = 0;
    int m_cMarginTop = 0;
    int m_cMarginRight = 0;
    int m_cMarginBottom = 0;
    QColor m_textNormalColor;
    QColor m_textHoverColor;
    QColor m_textPressedColor;
    QPixmap m_inAccessiblePixmap;
    QPixmap m_erroredPixmap;
    QPixmap m_favIconActive;
    QPixmap m_favIconNormal;
    QPixmap m_favIconHover;
    int m_favIconWidth = 0;
    int m_favIconHeight = 0;
    int m_favIconMarginH = 0;
    int m_favIconMarginV = 0;
    QPixmap m_removeIconActive;
    QPixmap m_removeIconNormal;
    QPixmap m_removeIconHover;
    int m_removeIconWidth = 0;
    int m_removeIconHeight = 0;
    int m_removeIconMarginH = 0;
    int m_removeIconMarginV = 0;
    QPixmap m_newItemPixmap;
    int m_newItemWidth = 0;
    int m_newItemHeight = 0;
    QPixmap m_newCategoryPixmap;
    int m_newCategoryWidth = 0;
    int m_newCategoryHeight = 0;
};
