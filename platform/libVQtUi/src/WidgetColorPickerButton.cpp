#include "libVQtUi/WidgetColorPickerButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace Vorlix::Gui {

namespace {

// Hover reads reuse one grab of the target for a short while: a grab repaints the whole widget.
constexpr qint64 hoverSnapshotMs = 100;

QImage snapshotOf(QWidget* widget)
{
    QPixmap const picture = widget->grab();
    QImage image = picture.toImage();
    image.setDevicePixelRatio(picture.devicePixelRatio());
    return image;
}

// The device pixel under a widget position.
QColor pixelAt(QImage const& image, QPoint const& pos)
{
    double const ratio = image.devicePixelRatio();
    QPoint const pixel(int(pos.x() * ratio), int(pos.y() * ratio));
    if (!image.rect().contains(pixel))
        return {};
    return image.pixelColor(pixel);
}

} // namespace

WidgetColorPickerButton::WidgetColorPickerButton(QWidget* parent)
    : QToolButton(parent)
{
    setMinimumSize(32, 22);
    setProperty("picking", false);
    connect(this, &QToolButton::clicked, this, [this] {
        if (m_picking)
            stopPicking();
        else
            startPicking();
    });
}

WidgetColorPickerButton::~WidgetColorPickerButton()
{
    stopPicking();
    if (m_eatRelease)
        qApp->removeEventFilter(this);
}

void WidgetColorPickerButton::setTargetWidget(QWidget* target)
{
    if (target == m_target)
        return;
    stopPicking();
    if (m_target)
        disconnect(m_target, nullptr, this, nullptr);
    m_target = target;
    if (target) {
        connect(target, &QObject::destroyed, this, [this] {
            if (m_picking)
                stopPicking();
        });
    }
}

QWidget* WidgetColorPickerButton::targetWidget() const
{
    return m_target;
}

QColor WidgetColorPickerButton::color() const
{
    return m_color;
}

bool WidgetColorPickerButton::isPicking() const
{
    return m_picking;
}

QColor WidgetColorPickerButton::colorAt(QPoint const& targetPos) const
{
    if (!m_target || !m_target->rect().contains(targetPos))
        return {};
    return pixelAt(snapshotOf(m_target), targetPos);
}

void WidgetColorPickerButton::setColor(QColor const& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged(m_color);
}

void WidgetColorPickerButton::startPicking()
{
    if (m_picking || !m_target)
        return;
    m_picking = true;
    m_snapshot = QImage();
    if (!m_eatRelease)
        qApp->installEventFilter(this);
    m_eatRelease = false;
    // Only a shown widget can hold the mouse; a hidden one still picks what is clicked on it once shown.
    if (m_target->isVisible()) {
        m_target->grabMouse(Qt::CrossCursor);
        m_grabbing = true;
    }
    setProperty("picking", true);
    style()->unpolish(this);
    style()->polish(this);
    update();
    emit pickingStarted();
}

void WidgetColorPickerButton::stopPicking()
{
    if (!m_picking)
        return;
    finishPicking();
}

void WidgetColorPickerButton::finishPicking()
{
    m_picking = false;
    m_snapshot = QImage();
    if (!m_eatRelease)
        qApp->removeEventFilter(this);
    if (m_target && m_grabbing)
        m_target->releaseMouse();
    m_grabbing = false;
    setProperty("picking", false);
    style()->unpolish(this);
    style()->polish(this);
    update();
    emit pickingStopped();
    emit pickingFinished();
}

bool WidgetColorPickerButton::isInTarget(QObject* object) const
{
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && m_target && (widget == m_target || m_target->isAncestorOf(widget));
}

QColor WidgetColorPickerButton::colorAtGlobal(QPoint const& globalPos, bool fresh)
{
    if (!m_target)
        return {};
    QPoint const pos = m_target->mapFromGlobal(globalPos);
    if (!m_target->rect().contains(pos))
        return {};
    if (fresh || m_snapshot.isNull() || m_snapshotAge.elapsed() > hoverSnapshotMs) {
        m_snapshot = snapshotOf(m_target);
        m_snapshotAge.start();
    }
    return pixelAt(m_snapshot, pos);
}

bool WidgetColorPickerButton::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees every object's events; the window objects' copies of mouse events are left to
    // reach their widgets, where they are handled once.
    if (!watched->isWidgetType())
        return false;
    if (!m_picking) {
        // The release of the click that ended picking belongs to nobody.
        if (m_eatRelease && event->type() == QEvent::MouseButtonRelease) {
            m_eatRelease = false;
            qApp->removeEventFilter(this);
            return true;
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        QColor const hovered = colorAtGlobal(mouse->globalPos(), false);
        if (hovered.isValid())
            emit colorHovered(hovered);
        return isInTarget(watched);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        QColor const picked = mouse->button() == Qt::LeftButton ? colorAtGlobal(mouse->globalPos(), true) : QColor();
        m_eatRelease = true;
        finishPicking();
        if (picked.isValid()) {
            setColor(picked);
            emit colorPicked(picked);
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            stopPicking();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void WidgetColorPickerButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    QRect const swatch = rect().adjusted(5, 5, -6, -6);
    if (swatch.width() <= 0 || swatch.height() <= 0)
        return;
    if (m_color.alpha() < 255) {
        // A checker under a translucent colour.
        int const step = 4;
        for (int y = swatch.top(); y <= swatch.bottom(); y += step) {
            for (int x = swatch.left(); x <= swatch.right(); x += step) {
                bool const dark = ((x - swatch.left()) / step + (y - swatch.top()) / step) % 2;
                painter.fillRect(QRect(x, y, step, step).intersected(swatch), dark ? Qt::lightGray : Qt::white);
            }
        }
    }
    painter.fillRect(swatch, m_color);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawRect(swatch);
}

} // namespace Vorlix::Gui
