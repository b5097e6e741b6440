#include "VCustomSlider.h"

#include <QEvent>
#include <QWheelEvent>

namespace {

// Swallows wheel turns that would push the slider past an end of its range.
class EndWheelFilter : public QObject
{
public:
    explicit EndWheelFilter(QSlider* slider)
        : QObject(slider)
        , m_slider(slider)
    { }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return QObject::eventFilter(watched, event);
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // Mouse wheels on X11 report no pixel delta; the angle delta has the same sign.
        int delta = wheel->pixelDelta().y();
        if (delta == 0)
            delta = wheel->angleDelta().y();
        const int position = m_slider->sliderPosition();
        if ((position == m_slider->minimum() && delta < 0) || (position == m_slider->maximum() && delta > 0)) {
            // Accepted as well: an ignored wheel event travels on to the parent, which would scroll.
            event->accept();
            return true;
        }
        return false;
    }

private:
    QSlider* m_slider;
};

} // namespace

VCustomSlider::VCustomSlider(QWidget* parent)
    : QSlider(parent)
{ }

VCustomSlider::VCustomSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{ }

void VCustomSlider::setEditableInFocus(bool on)
{
    m_editableInFocus = on;
    if (on)
        installFilter();
    else
        removeFilter();
}

void VCustomSlider::installFilter()
{
    if (!m_wheelFilter)
        m_wheelFilter = new EndWheelFilter(this);
    installEventFilter(m_wheelFilter);
}

void VCustomSlider::removeFilter()
{
    if (m_wheelFilter) {
        removeEventFilter(m_wheelFilter);
        m_wheelFilter.clear(); // the filter object stays a child of the slider
    }
}

void VCustomSlider::wheelEvent(QWheelEvent* event)
{
    if (!m_editableInFocus || hasFocus())
        QSlider::wheelEvent(event);
    else
        event->ignore();
}
