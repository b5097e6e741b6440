#include "VSliderButton.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>

#include <array>

struct VSliderButton::Impl
{
    std::array<QToolButton*, 5> buttons {};
    QStackedWidget* stack = nullptr;
    QSlider* slider = nullptr;
    QFrame* frame = nullptr;
    int savedValue = 0;
    bool on = false;
    bool onTop = false;
    bool shadow = true;
    int sliderHeight = 120;
};

VSliderButton::VSliderButton(QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<Impl>())
{
    d->stack = new QStackedWidget(this);
    d->stack->setProperty("styleTag", QStringLiteral("VSliderButtonMain"));
    for (int i = 0; i < 5; ++i) {
        auto* button = new QToolButton(d->stack);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setProperty("styleTag", QStringLiteral("VSliderButton%1").arg(i));
        d->buttons[i] = button;
        d->stack->addWidget(button);
        connect(button, &QToolButton::clicked, this, &VSliderButton::showSlider);
    }
    d->stack->setCurrentIndex(4);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->stack);

    d->frame = new QFrame(this, Qt::Popup);
    d->frame->setObjectName(QStringLiteral("sliderFrame"));
    d->frame->hide();
    d->slider = new QSlider(Qt::Vertical, d->frame);
    d->slider->setObjectName(QStringLiteral("slider"));
    d->slider->setRange(0, 100);
    d->slider->setValue(0);
    auto* frameLayout = new QHBoxLayout(d->frame);
    frameLayout->setContentsMargins(0, 5, 0, 5);
    frameLayout->setSpacing(0);
    frameLayout->addStretch();
    frameLayout->addWidget(d->slider);
    frameLayout->addStretch();

    connect(d->slider, &QSlider::valueChanged, this, qOverload<int>(&VSliderButton::setValue));
    d->slider->installEventFilter(this);
}

VSliderButton::~VSliderButton()
{
    // On top, the frame is a window of its own and not among our children.
    if (d->frame && !d->frame->parent())
        delete d->frame;
}

int VSliderButton::value() const
{
    return d->slider->value();
}
bool VSliderButton::isOn() const
{
    return d->on;
}
int VSliderButton::currentPage() const
{
    return d->stack->currentIndex();
}
bool VSliderButton::isOnTop() const
{
    return d->onTop;
}
bool VSliderButton::hasShadow() const
{
    return d->shadow;
}
int VSliderButton::sliderHeight() const
{
    return d->sliderHeight;
}
void VSliderButton::setSliderHeight(int height)
{
    d->sliderHeight = height;
}
QSlider* VSliderButton::slider() const
{
    return d->slider;
}
QFrame* VSliderButton::sliderFrame() const
{
    return d->frame;
}
QStackedWidget* VSliderButton::stack() const
{
    return d->stack;
}

void VSliderButton::setValue(int value)
{
    const int v = qBound(0, value, 100);
    {
        const QSignalBlocker blocker(d->slider);
        d->slider->setValue(v);
    }
    d->stack->setCurrentIndex(v == 0 ? 0 : std::min(v / 25 + 1, 4));
    emit valueChanged(v);
}

void VSliderButton::toggle()
{
    if (d->on) {
        d->savedValue = d->slider->value();
        setValue(0);
    } else {
        setValue(d->savedValue);
    }
    d->on = !d->on;
    emit toggled(d->on);
}

void VSliderButton::toggle(bool on)
{
    if (on) {
        setValue(d->savedValue);
    } else {
        d->savedValue = d->slider->value();
        setValue(0);
    }
    d->on = on;
    emit toggled(on);
}

void VSliderButton::setButtonState(bool checked)
{
    for (QToolButton* button : d->buttons)
        button->setChecked(checked);
}

void VSliderButton::showSlider()
{
    d->frame->resize(width(), d->sliderHeight);
    d->frame->move(mapToGlobal(QPoint(0, 0)) - QPoint(0, d->sliderHeight));
    d->frame->show();
    d->slider->setFocus(Qt::OtherFocusReason);
}

bool VSliderButton::event(QEvent* event)
{
    // The level buttons show icons only: a screen reader names them, and the slider, after the button.
    if (event->type() == QEvent::ToolTipChange) {
        for (QToolButton* button : d->buttons)
            button->setAccessibleName(toolTip());
        d->slider->setAccessibleName(toolTip());
    }
    return QWidget::event(event);
}

bool VSliderButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == d->slider) {
        if (event->type() == QEvent::FocusIn) {
            setButtonState(true);
        } else if (event->type() == QEvent::FocusOut) {
            setButtonState(false);
            d->frame->hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void VSliderButton::setOnTop(bool onTop)
{
    if (d->onTop == onTop)
        return;
    d->onTop = onTop;
    const Qt::WindowFlags others = d->frame->windowFlags() & ~Qt::WindowType_Mask;
    if (onTop)
        d->frame->setParent(nullptr, others | Qt::SplashScreen);
    else
        d->frame->setParent(this, others | Qt::Popup);
}

void VSliderButton::setShadow(bool shadow)
{
    // Window shadows belong to the window manager here; there is no per-window switch to flip.
    d->shadow = shadow;
}
