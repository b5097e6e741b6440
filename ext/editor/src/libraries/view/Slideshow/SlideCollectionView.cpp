#include "Slideshow/SlideCollectionView.h"

#include <gfxbase/GraphicsViewportMouseGuard.h>

#include <QResizeEvent>

SlideCollectionView::SlideCollectionView(QWidget* parent)
    : QGraphicsView(parent)
    , m_mouseGuard(new GraphicsViewportMouseGuard(this))
{
    m_slidePreviewStub = QPixmap(160, 90);
    m_slidePreviewStub.fill(Qt::gray);
    viewport()->installEventFilter(m_mouseGuard);
}

SlideCollectionView::~SlideCollectionView() = default;

void SlideCollectionView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    emit sizeChanged();
}
