#include "Canvas.h"

#include "CanvasWidget.h"
#include "ScreenLayout.h"
#include "User.h"
#include "X11Shim.h"

#include <libVQtUtil/WidgetTweaks.h>

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QTimerEvent>
#include <QWindow>

#include <cmath>

namespace Vorlix::TW::Service::DesktopCanvas {

namespace {

constexpr Qt::WindowFlags kWindowFlags = Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint
    | Qt::BypassWindowManagerHint;
constexpr int kHitTestIntervalMs = 100;
constexpr int kRebuildDelayMs = 100;
// Pixels at most this opaque let clicks through.
constexpr int kPassThroughAlpha = 90;

const QImage* BackingImage(const QWidget* window)
{
    QBackingStore* store = window->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    return static_cast<const QImage*>(device);
}

// The program's own modal windows (the settings, a message box) are what the user must answer: the canvas goes
// right under the one shown, so that the area's frame and marks are not drawn across it, and back on top of
// everything once none is left.
class ModalStacking final : public QObject
{
public:
    explicit ModalStacking(CanvasWidget* canvas)
        : m_canvas(canvas)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Expose:
        case QEvent::Show:
        case QEvent::Hide:
            if (watched->isWindowType() && static_cast<QWindow*>(watched)->modality() != Qt::NonModal
                && !m_pending) {
                // Once the window is mapped and framed, and the application knows which modal one is left.
                m_pending = true;
                QTimer::singleShot(0, this, [this] { Restack(); });
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Restack()
    {
        m_pending = false;
        if (!m_canvas->isVisible())
            return;
        QWindow* modal = QGuiApplication::modalWindow();
        if (modal && modal->isExposed()) {
            for (QWidget* window : m_canvas->Windows())
                Detail::X11::StackBelow(window->winId(), modal->winId());
            m_below = true;
        } else if (m_below) {
            m_below = false;
            m_canvas->m_canvas->Raise();
        }
    }

    CanvasWidget* m_canvas;
    bool m_pending = false;
    bool m_below = false;
};

} // namespace

CanvasWidget::CanvasWidget(Canvas* canvas)
    : QWidget(nullptr)
    , m_canvas(canvas)
{
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, [this] { CallInitGeometry(); });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this] { InitGeometry(); });
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, [this] { CallInitGeometry(); });
        CallInitGeometry();
    });
    for (QScreen* screen : QGuiApplication::screens())
        connect(screen, &QScreen::geometryChanged, this, [this] { CallInitGeometry(); });
    InitGeometry();
}

CanvasWidget::~CanvasWidget()
{
    // The patches point back here.
    m_patches.clear();
}

void CanvasWidget::PrepareWindow(QWidget* window)
{
    window->setWindowFlags(kWindowFlags);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_OpaquePaintEvent);
    window->setAttribute(Qt::WA_MouseTracking);
    Vorlix::Util::SetWindowVisibleOnAllSpaces(window->winId());
}

void CanvasWidget::CallInitGeometry()
{
    QTimer::singleShot(kRebuildDelayMs, Qt::PreciseTimer, this, [this] { InitGeometry(); });
}

void CanvasWidget::InitGeometry()
{
    m_patches.clear();
    m_desktopRegion = QRegion();
    const bool wasVisible = isVisible();

    const Detail::CanvasPlacement placement = Detail::PlaceCanvas(Detail::CurrentScreenLayout());
    m_desktopRegion = placement.desktop;
    for (const QRect& screen : placement.patches) {
        auto patch = std::make_shared<PatchWidget>(this);
        patch->setGeometry(screen);
        PrepareWindow(patch.get());
        if (wasVisible)
            patch->show();
        // A new window must not catch clicks the others let through.
        if (m_ignoring)
            Detail::X11::SetInputPassThrough(patch->winId(), true);
        m_patches.append(patch);
    }
    setGeometry(placement.canvas);
    PrepareWindow(this);
    if (wasVisible)
        show();
    if (m_ignoring)
        Detail::X11::SetInputPassThrough(winId(), true);
    m_shaped = false;
    UpdateShape();

    if (const auto user = m_activeUser.lock())
        user->OnGeometryChanged();
}

void CanvasWidget::Update(const QRect& globalRect)
{
    // Kept in global coordinates, so that a desktop not starting at the origin repaints the right place.
    m_dirtyRect |= globalRect.isNull() ? WholeDesktop() : globalRect;
    if (m_dirtyRect.isNull())
        return;
    if (const auto user = m_activeUser.lock())
        user->Prepare();
    if (m_dirtyRect == WholeDesktop()) {
        repaint();
        for (const auto& patch : m_patches)
            patch->repaint();
    } else {
        if (m_dirtyRect.intersects(geometry()))
            repaint(Vorlix::Util::GetWidgetRect(*this, m_dirtyRect & geometry()));
        for (const auto& patch : m_patches) {
            if (m_dirtyRect.intersects(patch->geometry()))
                patch->repaint(Vorlix::Util::GetWidgetRect(*patch, m_dirtyRect & patch->geometry()));
        }
    }
    m_dirtyRect = QRect();
}

void CanvasWidget::UpdateShape()
{
    if (!Detail::X11::Available() || !isVisible())
        return;
    if (Detail::X11::HasCompositor()) {
        if (m_shaped)
            Detail::X11::SetBoundingShape(winId(), nullptr);
        m_shaped = false;
        return;
    }
    // Without a compositor translucent pixels show black: only what was painted may show.
    const QImage* image = BackingImage(this);
    if (!image)
        return;
    const QVector<QRect> area = Detail::PaintedArea(*image);
    m_shaped = Detail::X11::SetBoundingShape(winId(), &area);
}

QVector<QWidget*> CanvasWidget::Windows() const
{
    QVector<QWidget*> windows;
    for (const auto& patch : m_patches)
        windows.append(patch.get());
    windows.append(const_cast<CanvasWidget*>(this));
    return windows;
}

QWidget* CanvasWidget::GetPatchAtPosition(const QPoint& global) const
{
    for (const auto& patch : m_patches) {
        if (patch->geometry().contains(global))
            return patch.get();
    }
    if (geometry().contains(global))
        return const_cast<CanvasWidget*>(this);
    return nullptr;
}

double CanvasWidget::ScaleFactorOf(const QWidget* window) const
{
    const QImage* image = m_painted ? BackingImage(window) : nullptr;
    if (!image || window->height() <= 0)
        return 1.0;
    return static_cast<double>(image->height()) / window->height();
}

QColor CanvasWidget::GetPixelColor(const QPoint& global) const
{
    if (!m_painted)
        return QColor();
    const QWidget* window = GetPatchAtPosition(global);
    const QImage* image = window ? BackingImage(window) : nullptr;
    if (!image)
        return QColor();
    const double scale = ScaleFactorOf(window);
    const QPoint local = window->mapFromGlobal(global);
    const QPoint pixel(static_cast<int>(std::lround(local.x() * scale)), static_cast<int>(std::lround(local.y() * scale)));
    if (!image->rect().contains(pixel))
        return QColor();
    return image->pixelColor(pixel);
}

void CanvasWidget::SetIgnoresMouseEvents(bool ignore)
{
    if (ignore)
        Update(QRect(QPoint(0, 0), QPoint(0, 0)));
    if (ignore == m_ignoring)
        return;
    m_ignoring = ignore;
    for (QWidget* window : Windows())
        Detail::X11::SetInputPassThrough(window->winId(), ignore);
}

void CanvasWidget::SyncCursor()
{
    const QPoint position = QCursor::pos();
    for (const auto& patch : m_patches) {
        if (patch->geometry().contains(position)) {
            patch->setCursor(m_cursor);
            return;
        }
    }
    if (geometry().contains(position))
        setCursor(m_cursor);
}

void CanvasWidget::HitTest()
{
    const QPoint global = QCursor::pos();
    const QPoint local = mapFromGlobal(global);
    for (QObject* object : children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || !child->isVisible() || !child->geometry().contains(local))
            continue;
        const QRect childRect(mapToGlobal(child->geometry().topLeft()), child->size());
        for (const auto& patch : m_patches) {
            if (patch->geometry().intersects(childRect)) {
                Update(childRect);
                break;
            }
        }
        SetIgnoresMouseEvents(false);
        SyncCursor();
        return;
    }
    if (m_transparent) {
        const QColor colour = GetPixelColor(global);
        const int alpha = colour.isValid() ? colour.alpha() : 255;
        SetIgnoresMouseEvents(alpha <= kPassThroughAlpha);
    } else {
        SetIgnoresMouseEvents(false);
    }
    SyncCursor();
}

bool CanvasWidget::eventFilter(QObject* watched, QEvent* event)
{
    const auto user = m_activeUser.lock();
    if (user) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            user->Prepare();
            break;
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Close:
        case QEvent::WindowStateChange:
            user->GetCanvas()->Update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CanvasWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (const auto user = m_activeUser.lock())
        user->Paint(this, event);
    m_painted = true;
    // The children paint after this: the shape follows once the whole window is drawn.
    if (!m_shapePending && Detail::X11::Available()) {
        m_shapePending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_shapePending = false;
                UpdateShape();
            },
            Qt::QueuedConnection);
    }
}

void CanvasWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Vorlix::Util::setHasShadow(winId(), false);
    for (const auto& patch : m_patches)
        patch->show();
    if (!m_hitTestTimerId)
        m_hitTestTimerId = startTimer(kHitTestIntervalMs, Qt::CoarseTimer);
}

void CanvasWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    for (const auto& patch : m_patches)
        patch->hide();
    if (m_hitTestTimerId)
        killTimer(m_hitTestTimerId);
    m_hitTestTimerId = 0;
}

void CanvasWidget::closeEvent(QCloseEvent* event)
{
    for (const auto& patch : m_patches)
        patch->close();
    QWidget::closeEvent(event);
}

void CanvasWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_hitTestTimerId)
        HitTest();
    else
        QWidget::timerEvent(event);
}

void CanvasWidget::mousePressEvent(QMouseEvent* event)
{
    SetIgnoresMouseEvents(false);
    if (const auto user = m_activeUser.lock())
        user->OnMousePress(event);
    SyncCursor();
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (const auto user = m_activeUser.lock()) {
        user->OnMouseRelease(event);
        SyncCursor();
    }
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (const auto user = m_activeUser.lock()) {
        user->OnMouseMove(event);
        SyncCursor();
    }
}

void CanvasWidget::keyPressEvent(QKeyEvent* event)
{
    if (const auto user = m_activeUser.lock())
        user->OnKeyPress(event);
}

void CanvasWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (const auto user = m_activeUser.lock())
        user->OnKeyRelease(event);
}

// Canvas

Canvas::Canvas(QObject* parent)
    : QObject(parent)
    , m_impl(std::make_unique<Impl>())
{
    m_impl->widget = new CanvasWidget(this);
    m_impl->modalStacking = std::make_unique<ModalStacking>(m_impl->widget);
}

Canvas::~Canvas()
{
    // The active user's widgets outlive the canvas window.
    if (const auto user = m_impl->widget->m_activeUser.lock()) {
        for (QWidget* widget : user->GetWidgets()) {
            if (widget->parentWidget() == m_impl->widget)
                widget->setParent(nullptr);
        }
    }
    m_impl->modalStacking.reset();
    delete m_impl->widget;
}

void Canvas::Show()
{
    m_impl->widget->setVisible(true);
}

void Canvas::Hide()
{
    m_impl->widget->setVisible(false);
}

void Canvas::SetVisible(bool visible)
{
    m_impl->widget->setVisible(visible);
}

bool Canvas::IsVisible() const
{
    return m_impl->widget->isVisible();
}

void Canvas::Raise()
{
    for (const auto& patch : m_impl->widget->m_patches)
        patch->raise();
    m_impl->widget->raise();
}

void Canvas::Activate()
{
    m_impl->widget->activateWindow();
}

bool Canvas::IsActive() const
{
    return m_impl->widget->isActiveWindow();
}

void Canvas::ShowActivated()
{
    m_impl->widget->show();
    m_impl->widget->activateWindow();
}

std::list<WId> Canvas::GetWinId() const
{
    std::list<WId> ids{m_impl->widget->winId()};
    for (const auto& patch : m_impl->widget->m_patches)
        ids.push_back(patch->winId());
    return ids;
}

QRegion Canvas::GetDesktopRegion() const
{
    return m_impl->widget->m_desktopRegion;
}

QRect Canvas::GetDesktopRect() const
{
    return m_impl->widget->WholeDesktop();
}

QRect Canvas::GetDesktopRectLocal() const
{
    return Vorlix::Util::GetWidgetRect(*m_impl->widget, GetDesktopRect());
}

QPoint Canvas::GetCursorPosition() const
{
    return QCursor::pos();
}

QPoint Canvas::MapFromGlobal(const QPoint& point) const
{
    return m_impl->widget->mapFromGlobal(point);
}

QPoint Canvas::MapToGlobal(const QPoint& point) const
{
    return m_impl->widget->mapToGlobal(point);
}

QRect Canvas::MapFromGlobal(const QRect& rect) const
{
    return QRect(MapFromGlobal(rect.topLeft()), rect.size());
}

QRect Canvas::MapToGlobal(const QRect& rect) const
{
    return QRect(MapToGlobal(rect.topLeft()), rect.size());
}

QColor Canvas::GetPixelColor(const QPoint& global) const
{
    return m_impl->widget->GetPixelColor(global);
}

double Canvas::GetScaleFactor(const QPoint& global) const
{
    const QWidget* window = m_impl->widget->GetPatchAtPosition(global);
    return window ? m_impl->widget->ScaleFactorOf(window) : 1.0;
}

double Canvas::GetMaxScaleFactor() const
{
    double scale = 0;
    for (const QWidget* window : m_impl->widget->Windows())
        scale = std::max(scale, m_impl->widget->ScaleFactorOf(window));
    return scale;
}

double Canvas::GetMinScaleFactor() const
{
    double scale = 1000000;
    for (const QWidget* window : m_impl->widget->Windows())
        scale = std::min(scale, m_impl->widget->ScaleFactorOf(window));
    return scale;
}

double Canvas::GetMaxScaleFactor(const QRect& rect) const
{
    double scale = 1;
    for (const QWidget* window : m_impl->widget->Windows()) {
        if (window->geometry().intersects(rect))
            scale = std::max(scale, m_impl->widget->ScaleFactorOf(window));
    }
    return scale;
}

double Canvas::GetMinScaleFactor(const QRect& rect) const
{
    double scale = 10;
    for (const QWidget* window : m_impl->widget->Windows()) {
        if (window->geometry().intersects(rect))
            scale = std::min(scale, m_impl->widget->ScaleFactorOf(window));
    }
    return scale;
}

QCursor Canvas::GetCursor() const
{
    return m_impl->widget->m_cursor;
}

void Canvas::SetCursor(const QCursor& cursor)
{
    m_impl->widget->m_cursor = cursor;
}

void Canvas::Update(const QRect& rect, bool)
{
    m_impl->widget->Update(rect);
}

bool Canvas::HasCompositor() const
{
    return Detail::X11::HasCompositor();
}

} // namespace Vorlix::TW::Service::DesktopCanvas
