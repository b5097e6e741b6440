#pragma once

#include "FilmMaker/ClipCollectionStyle.h"

#include <QColor>
#include <QGraphicsView>
#include <QPixmap>
#include <QString>

class GraphicsViewportMouseGuard;

namespace FilmMaker {

// The graphics view of the clip collection. Its look comes from the properties below, which the
// application's style sheet sets by name; without a style sheet the built-in values hold.
class ClipCollectionView : public QGraphicsView, public ClipCollectionStyle
{
    Q_OBJECT
    Q_PROPERTY(QString invitationPixmapPath READ invitationPixmapPath WRITE setInvitationPixmapPath)
    Q_PROPERTY(QPixmap invitationPixmap READ invitationPixmap WRITE setInvitationPixmap)
    Q_PROPERTY(int clipBackgroundIconWidth READ clipBackgroundIconWidth WRITE setClipBackgroundIconWidth)
    Q_PROPERTY(int clipBackgroundIconHeight READ clipBackgroundIconHeight WRITE setClipBackgroundIconHeight)
    Q_PROPERTY(QColor clipBackgroundColor READ clipBackgroundColor WRITE setClipBackgroundColor)
    Q_PROPERTY(QPixmap clipImageBackground READ clipImageBackground WRITE setClipImageBackground)
    Q_PROPERTY(QPixmap clipVideoBackground READ clipVideoBackground WRITE setClipVideoBackground)
    Q_PROPERTY(QPixmap brokenStatusPixmap READ brokenStatusPixmap WRITE setBrokenStatusPixmap)
    Q_PROPERTY(QPixmap loadingStatusPixmap READ loadingStatusPixmap WRITE setLoadingStatusPixmap)
    Q_PROPERTY(QColor clipFooterColor READ clipFooterColor WRITE setClipFooterColor)
    Q_PROPERTY(QColor clipBorderColorNormal READ clipBorderColorNormal WRITE setClipBorderColorNormal)
    Q_PROPERTY(QColor clipBorderColorHover READ clipBorderColorHover WRITE setClipBorderColorHover)
    Q_PROPERTY(QColor clipBorderColorSelect READ clipBorderColorSelect WRITE setClipBorderColorSelect)
    Q_PROPERTY(int clipItemWidth READ clipItemWidth WRITE setClipItemWidth)
    Q_PROPERTY(int clipItemHeight READ clipItemHeight WRITE setClipItemHeight)
    Q_PROPERTY(int clipSpacing READ clipSpacing WRITE setClipSpacing)
    Q_PROPERTY(int clipBorderWidth READ clipBorderWidth WRITE setClipBorderWidth)
    Q_PROPERTY(int borderSpacing READ borderSpacing WRITE setBorderSpacing)
    Q_PROPERTY(int clipPreviewWidth READ clipPreviewWidth WRITE setClipPreviewWidth)
    Q_PROPERTY(int clipPreviewHeight READ clipPreviewHeight WRITE setClipPreviewHeight)
    Q_PROPERTY(int clipFooterHeight READ clipFooterHeight WRITE setClipFooterHeight)
    Q_PROPERTY(int clipFooterMargins READ clipFooterMargins WRITE setClipFooterMargins)
    Q_PROPERTY(int clipIconWidth READ clipIconWidth WRITE setClipIconWidth)
    Q_PROPERTY(int clipIconHeight READ clipIconHeight WRITE setClipIconHeight)
    Q_PROPERTY(QPixmap clipIconVideo READ clipIconVideo WRITE setClipIconVideo)
    Q_PROPERTY(QPixmap clipIconImage READ clipIconImage WRITE setClipIconImage)
    Q_PROPERTY(QColor rectangleSelectionAreaColor READ rectangleSelectionAreaColor WRITE setRectangleSelectionAreaColor)
    Q_PROPERTY(QPixmap removePixmapNormal READ removePixmapNormal WRITE setRemovePixmapNormal)
    Q_PROPERTY(QPixmap removePixmapHover READ removePixmapHover WRITE setRemovePixmapHover)
    Q_PROPERTY(QPixmap removePixmapActive READ removePixmapActive WRITE setRemovePixmapActive)
    Q_PROPERTY(int removeWidth READ removeWidth WRITE setRemoveWidth)
    Q_PROPERTY(int removeHeight READ removeHeight WRITE setRemoveHeight)
    Q_PROPERTY(int buttonSpacing READ buttonSpacing WRITE setButtonSpacing)
    Q_PROPERTY(QColor placeholderColor READ placeholderColor WRITE setPlaceholderColor)
    Q_PROPERTY(int autoscrollMargin READ autoscrollMargin WRITE setAutoscrollMargin)
    Q_PROPERTY(int autoscrollDropMargin READ autoscrollDropMargin WRITE setAutoscrollDropMargin)
    Q_PROPERTY(int autoscrollSpeed READ autoscrollSpeed WRITE setAutoscrollSpeed)

public:
    explicit ClipCollectionView(QWidget* parent = nullptr);
    ~ClipCollectionView() override;

    QString invitationPixmapPath() const { return m_invitationPixmapPath; }
    void setInvitationPixmapPath(QString const& path) { m_invitationPixmapPath = path; }
    // Loaded from invitationPixmapPath at every call, its place marker filled with the current theme name.
    QPixmap invitationPixmap() const override;
    // Only so that the property is writable; the picture always comes from the path.
    void setInvitationPixmap(QPixmap const&) { }

    int clipBackgroundIconWidth() const override { return m_clipBackgroundIconWidth; }
    void setClipBackgroundIconWidth(int value) { m_clipBackgroundIconWidth = value; }
    int clipBackgroundIconHeight() const override { return m_clipBackgroundIconHeight; }
    void setClipBackgroundIconHeight(int value) { m_clipBackgroundIconHeight = value; }
    QColor clipBackgroundColor() const override { return m_clipBackgroundColor; }
    void setClipBackgroundColor(QColor const& value) { m_clipBackgroundColor = value; }
    QPixmap clipImageBackground() const override { return m_clipImageBackground; }
    void setClipImageBackground(QPixmap const& value) { m_clipImageBackground = value; }
    QPixmap clipVideoBackground() const override { return m_clipVideoBackground; }
    void setClipVideoBackground(QPixmap const& value) { m_clipVideoBackground = value; }
    QPixmap brokenStatusPixmap() const override { return m_brokenStatusPixmap; }
    void setBrokenStatusPixmap(QPixmap const& value) { m_brokenStatusPixmap = value; }
    QPixmap loadingStatusPixmap() const override { return m_loadingStatusPixmap; }
    void setLoadingStatusPixmap(QPixmap const& value) { m_loadingStatusPixmap = value; }
    QColor clipFooterColor() const override { return m_clipFooterColor; }
    void setClipFooterColor(QColor const& value) { m_clipFooterColor = value; }
    QColor clipBorderColorNormal() const override { return m_clipBorderColorNormal; }
    void setClipBorderColorNormal(QColor const& value) { m_clipBorderColorNormal = value; }
    QColor clipBorderColorHover() const override { return m_clipBorderColorHover; }
    void setClipBorderColorHover(QColor const& value) { m_clipBorderColorHover = value; }
    QColor clipBorderColorSelect() const override { return m_clipBorderColorSelect; }
    void setClipBorderColorSelect(QColor const& value) { m_clipBorderColorSelect = value; }
    int clipItemWidth() const override { return m_clipItemWidth; }
    void setClipItemWidth(int value) { m_clipItemWidth = value; }
    int clipItemHeight() const override { return m_clipItemHeight; }
    void setClipItemHeight(int value) { m_clipItemHeight = value; }
    int clipSpacing() const override { return m_clipSpacing; }
    void setClipSpacing(int value) { m_clipSpacing = value; }
    int clipBorderWidth() const override { return m_clipBorderWidth; }
    void setClipBorderWidth(int value) { m_clipBorderWidth = value; }
    int borderSpacing() const override { return m_borderSpacing; }
    void setBorderSpacing(int value) { m_borderSpacing = value; }
    int clipPreviewWidth() const override { return m_clipPreviewWidth; }
    void setClipPreviewWidth(int value) { m_clipPreviewWidth = value; }
    int clipPreviewHeight() const override { return m_clipPreviewHeight; }
    void setClipPreviewHeight(int value) { m_clipPreviewHeight = value; }
    int clipFooterHeight() const override { return m_clipFooterHeight; }
    void setClipFooterHeight(int value) { m_clipFooterHeight = value; }
    int clipFooterMargins() const override { return m_clipFooterMargins; }
    void setClipFooterMargins(int value) { m_clipFooterMargins = value; }
    int clipIconWidth() const override { return m_clipIconWidth; }
    void setClipIconWidth(int value) { m_clipIconWidth = value; }
    int clipIconHeight() const override { return m_clipIconHeight; }
    void setClipIconHeight(int value) { m_clipIconHeight = value; }
    QPixmap clipIconVideo() const override { return m_clipIconVideo; }
    void setClipIconVideo(QPixmap const& value) { m_clipIconVideo = value; }
    QPixmap clipIconImage() const override { return m_clipIconImage; }
    void setClipIconImage(QPixmap const& value) { m_clipIconImage = value; }
    QColor rectangleSelectionAreaColor() const override { return m_rectangleSelectionAreaColor; }
    void setRectangleSelectionAreaColor(QColor const& value) { m_rectangleSelectionAreaColor = value; }
    QPixmap removePixmapNormal() const override { return m_removePixmapNormal; }
    void setRemovePixmapNormal(QPixmap const& value) { m_removePixmapNormal = value; }
    QPixmap removePixmapHover() const override { return m_removePixmapHover; }
    void setRemovePixmapHover(QPixmap const& value) { m_removePixmapHover = value; }
    QPixmap removePixmapActive() const override { return m_removePixmapActive; }
    void setRemovePixmapActive(QPixmap const& value) { m_removePixmapActive = value; }
    int removeWidth() const override { return m_removeWidth; }
    void setRemoveWidth(int value) { m_removeWidth = value; }
    int removeHeight() const override { return m_removeHeight; }
    void setRemoveHeight(int value) { m_removeHeight = value; }
    int buttonSpacing() const override { return m_buttonSpacing; }
    void setButtonSpacing(int value) { m_buttonSpacing = value; }
    QColor placeholderColor() const override { return m_placeholderColor; }
    void setPlaceholderColor(QColor const& value) { m_placeholderColor = value; }
    int autoscrollMargin() const override { return m_autoscrollMargin; }
    void setAutoscrollMargin(int value) { m_autoscrollMargin = value; }
    int autoscrollDropMargin() const override { return m_autoscrollDropMargin; }
    void setAutoscrollDropMargin(int value) { m_autoscrollDropMargin = value; }
    int autoscrollSpeed() const override { return m_autoscrollSpeed; }
    void setAutoscrollSpeed(int value) { m_autoscrollSpeed = value; }

signals:
    void sizeChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    GraphicsViewportMouseGuard* m_mouseGuard = nullptr;
    QString m_invitationPixmapPath;
    int m_clipBackgroundIconWidth = 0;
    int m_clipBackgroundIconHeight = 0;
    QColor m_clipBackgroundColor;
    QPixmap m_clipImageBackground;
    QPixmap m_clipVideoBackground;
    QPixmap m_brokenStatusPixmap;
    QPixmap m_loadingStatusPixmap;
    QColor m_clipFooterColor = QColor(255, 255, 0, 255);
    QColor m_clipBorderColorNormal;
    QColor m_clipBorderColorHover;
    QColor m_clipBorderColorSelect;
    int m_clipItemWidth = 100;
    int m_clipItemHeight = 100;
    int m_clipSpacing = 10;
    int m_clipBorderWidth = 0;
    int m_borderSpacing = 0;
    int m_clipPreviewWidth = 160;
    int m_clipPreviewHeight = 90;
    int m_clipFooterHeight = 20;
    int m_clipFooterMargins = 0;
    int m_clipIconWidth = 0;
    int m_clipIconHeight = 0;
    QPixmap m_clipIconVideo;
    QPixmap m_clipIconImage;
    QColor m_rectangleSelectionAreaColor = QColor(255, 255, 255, 100);
    QPixmap m_removePixmapNormal;
    QPixmap m_removePixmapHover;
    QPixmap m_removePixmapActive;
    int m_removeWidth = 0;
    int m_removeHeight = 0;
    int m_buttonSpacing = 24;
    QColor m_placeholderColor;
    int m_autoscrollMargin = 5;
    int m_autoscrollDropMargin = 5;
    int m_autoscrollSpeed = 5;
};

} // namespace FilmMaker
