#include "Player/PlayerSceneView.h"

#include "EditorStylingObject.h"
#include "SceneHelper.h"

#include <gfxbase/GraphicsViewportMouseGuard.h>

#include <QGraphicsScene>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

PlayerSceneView::PlayerSceneView(QWidget* parent)
    : QGraphicsView(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setLineWidth(0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragMode(QGraphicsView::RubberBandDrag);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    // High-quality antialiasing is plain antialiasing in this Qt.
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    viewport()->installEventFilter(new GraphicsViewportMouseGuard(this));
    updateView();
}

PlayerSceneView::~PlayerSceneView() = default;

void PlayerSceneView::setSceneHelper(SceneHelper* helper)
{
    if (m_helper) {
        disconnect(m_helper, nullptr, this, nullptr);
        if (m_helper->scene())
            disconnect(m_helper->scene(), nullptr, this, nullptr);
    }
    // The style sheet's colours and sizes go into the styling object below.
    ensurePolished();
    m_helper = helper;
    setScene(helper ? helper->scene() : nullptr);
    updateView();
    if (!helper)
        return;
    connect(helper, &SceneHelper::sceneBackgroundChanged, this, &PlayerSceneView::setBackground);
    connect(helper, &SceneHelper::clientChanged, this, &PlayerSceneView::onSceneClientChanged);
    if (helper->scene())
        connect(helper->scene(), &QGraphicsScene::sceneRectChanged, this, &PlayerSceneView::onSceneRectChanged);
    connect(helper, &SceneHelper::viewPaddingChanged, this, &PlayerSceneView::setPadding);

    auto* styling = new EditorStylingObject;
    styling->setParent(this);
    styling->penWidth = 1.5;
    styling->handleSizeSetting = m_handleSize;
    styling->frameBrush = styling->frameBrushHighlighted = m_frameBaseColor;
    styling->basePen = styling->basePenHighlighted = m_frameBaseColor;
    styling->framePen = styling->framePenHighlighted = m_frameStrokeColor;
    styling->handlePen = m_frameStrokeColor;
    styling->handlePenHighlighted = m_frameStrokeColorSelected;
    styling->shading = m_shadingColor;
    styling->rebuildMap();
    helper->setStylingObject(styling);
    // The old one goes only once the helper refers to the new one.
    delete m_styling;
    m_styling = styling;
    onSceneClientChanged(helper->currentClient());
}

void PlayerSceneView::setEditMode(bool mode)
{
    if (mode == m_editMode)
        return;
    m_editMode = mode;
    emit editModeChanged(mode);
}

bool PlayerSceneView::isEditInProgress() const
{
    return m_helper && m_helper->currentClient();
}

void PlayerSceneView::setPadding(double padding)
{
    m_padding = padding;
}

void PlayerSceneView::setPaddingColor(QColor const& colour)
{
    m_paddingPen = QPen(colour, 1, Qt::DashLine);
    m_paddingPen.setCosmetic(true);
}

void PlayerSceneView::updateView()
{
    if (!m_helper || !scene())
        return;
    QRectF const r = sceneRect();
    double const m = std::max(m_padding * r.width(), m_padding * r.height());
    centerOn(r.center());
    fitInView(r.adjusted(-m, -m, m, m), Qt::KeepAspectRatio);
    QRectF const unit = transform().mapRect(QRectF(0, 0, 1, 1));
    if (unit.width() > 0 && unit.height() > 0)
        m_helper->setViewScale(std::min(1.0 / unit.width(), 1.0 / unit.height()));
}

void PlayerSceneView::setBackground(QPixmap background)
{
    m_background = background;
    if (!m_background.isNull()) {
        QRectF const r = sceneRect();
        m_background = m_background.scaled(
            int(r.width()), int(r.height()), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    updateView();
    viewport()->update();
}

void PlayerSceneView::updateBackground()
{
    if (m_helper && !m_helper->sceneBackground().isNull())
        setBackground(m_helper->sceneBackground());
    updateView();
}

void PlayerSceneView::onSceneClientChanged(QObject*)
{
    setEditMode(isEditInProgress());
}

void PlayerSceneView::onSceneRectChanged(QRectF)
{
    // Rescale once the change has settled.
    QTimer::singleShot(0, this, &PlayerSceneView::updateBackground);
}

void PlayerSceneView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    updateView();
}

void PlayerSceneView::drawBackground(QPainter* painter, QRectF const& rect)
{
    if (m_background.isNull())
        return;
    painter->drawPixmap(rect, m_background, rect);
    if (std::abs(m_padding) <= 1e-12)
        return;
    QRectF const r = sceneRect();
    QRectF const visible = mapToScene(viewport()->rect()).boundingRect();
    int const left = int(visible.left());
    int const right = int(visible.right());
    int const top = int(visible.top());
    int const bottom = int(visible.bottom());
    painter->save();
    painter->setPen(m_paddingPen);
    painter->drawLine(left, int(r.top()), right, int(r.top()));
    painter->drawLine(left, int(r.bottom()), right, int(r.bottom()));
    painter->drawLine(int(r.left()), top, int(r.left()), bottom);
    painter->drawLine(int(r.right()), top, int(r.right()), bottom);
    painter->restore();
}
