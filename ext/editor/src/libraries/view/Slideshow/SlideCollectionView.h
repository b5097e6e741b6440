#pragma once

#include "Slideshow/SlideCollectionStyle.h"

#include <QColor>
#include <QGraphicsView>
#include <QPixmap>

class GraphicsViewportMouseGuard;

// The graphics view of the photo strip. Its look comes from the properties below, which the
// application's style sheet sets by name; without a style sheet the built-in values hold.
class SlideCollectionView : public QGraphicsView, public SlideCollectionStyle
{
    Q_OBJECT
    Q_PROPERTY(QPixmap invitationPixmap READ invitationPixmap WRITE setInvitationPixmap)
    Q_PROPERTY(QPixmap slidePreviewStub READ slidePreviewStub WRITE setSlidePreviewStub)
    Q_PROPERTY(QPixmap brokenStatusPixmap READ brokenStatusPixmap WRITE setBrokenStatusPixmap)
    Q_PROPERTY(QPixmap loadingStatusPixmap READ loadingStatusPixmap WRITE setLoadingStatusPixmap)
    Q_PROPERTY(QColor slideFooterColor READ slideFooterColor WRITE setSlideFooterColor)
    Q_PROPERTY(QColor slideSelectedColor READ slideSelectedColor WRITE setSlideSelectedColor)
    Q_PROPERTY(int slideSpacing READ slideSpacing WRITE setSlideSpacing)
    Q_PROPERTY(int slidePreviewWidth READ slidePreviewWidth WRITE setSlidePreviewWidth)
    Q_PROPERTY(int slidePreviewHeight READ slidePreviewHeight WRITE setSlidePreviewHeight)
    Q_PROPERTY(int slideFooterHeight READ slideFooterHeight WRITE setSlideFooterHeight)
    Q_PROPERTY(QColor rectangleSelectionAreaColor READ rectangleSelectionAreaColor WRITE setRectangleSelectionAreaColor)
    Q_PROPERTY(QPixmap rotatePixmap READ rotatePixmap WRITE setRotatePixmap)
    Q_PROPERTY(QPixmap removePixmap READ removePixmap WRITE setRemovePixmap)
    Q_PROPERTY(int buttonSpacing READ buttonSpacing WRITE setButtonSpacing)
    Q_PROPERTY(QColor placeholderColor READ placeholderColor WRITE setPlaceholderColor)
    Q_PROPERTY(int autoscrollMargin READ autoscrollMargin WRITE setAutoscrollMargin)
    Q_PROPERTY(int autoscrollDropMargin READ autoscrollDropMargin WRITE setAutoscrollDropMargin)
    Q_PROPERTY(int autoscrollSpeed READ autoscrollSpeed WRITE setAutoscrollSpeed)

public:
    explicit SlideCollectionView(QWidget* parent = nullptr);
    ~SlideCollectionView() override;

    QPixmap invitationPixmap() const override { return m_invitationPixmap; }
    void setInvitationPixmap(QPixmap const& value) { m_invitationPixmap = value; }
    QPixmap slidePreviewStub() const override { return m_slidePreviewStub; }
    void setSlidePreviewStub(QPixmap const& value) { m_slidePreviewStub = value; }
    QPixmap brokenStatusPixmap() const override { return m_brokenStatusPixmap; }
    void setBrokenStatusPixmap(QPixmap const& value) { m_brokenStatusPixmap = value; }
    QPixmap loadingStatusPixmap() const override { return m_loadingStatusPixmap; }
    void setLoadingStatusPixmap(QPixmap const& value) { m_loadingStatusPixmap = value; }
    QColor slideFooterColor() const override { return m_slideFooterColor; }
    void setSlideFooterColor(QColor const& value) { m_slideFooterColor = value; }
    QColor slideSelectedColor() const override { return m_slideSelectedColor; }
    void setSlideSelectedColor(QColor const& value) { m_slideSelectedColor = value; }
    int slideSpacing() const override { return m_slideSpacing; }
    void setSlideSpacing(int value) { m_slideSpacing = value; }
    int slidePreviewWidth() const override { return m_slidePreviewWidth; }
    void setSlidePreviewWidth(int value) { m_slidePreviewWidth = value; }
    int slidePreviewHeight() const override { return m_slidePreviewHeight; }
    void setSlidePreviewHeight(int value) { m_slidePreviewHeight = value; }
    int slideFooterHeight() const override { return m_slideFooterHeight; }
    void setSlideFooterHeight(int value) { m_slideFooterHeight = value; }
    QColor rectangleSelectionAreaColor() const override { return m_rectangleSelectionAreaColor; }
    void setRectangleSelectionAreaColor(QColor const& value) { m_rectangleSelectionAreaColor = value; }
    QPixmap rotatePixmap() const override { return m_rotatePixmap; }
    void setRotatePixmap(QPixmap const& value) { m_rotatePixmap = value; }
    QPixmap removePixmap() const override { return m_removePixmap; }
    void setRemovePixmap(QPixmap const& value) { m_removePixmap = value; }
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
    QPixmap m_invitationPixmap;
    QPixmap m_slidePreviewStub;
    QPixmap m_brokenStatusPixmap;
    QPixmap m_loadingStatusPixmap;
    QColor m_slideFooterColor = QColor(255, 255, 0, 255);
    QColor m_slideSelectedColor = QColor(255, 255, 0, 255);
    int m_slideSpacing = 10;
    int m_slidePreviewWidth = 160;
    int m_slidePreviewHeight = 90;
    int m_slideFooterHeight = 20;
    QColor m_rectangleSelectionAreaColor = QColor(255, 255, 255, 100);
    QPixmap m_rotatePixmap;
    QPixmap m_removePixmap;
    int m_buttonSpacing = 24;
    QColor m_placeholderColor;
    int m_autoscrollMargin = 5;
    int m_autoscrollDropMargin = 5;
    int m_autoscrollSpeed = 5;
};
