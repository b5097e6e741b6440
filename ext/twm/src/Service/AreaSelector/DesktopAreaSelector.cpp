#include "Service/AreaSelector/DesktopAreaSelector.h"

#include "Service/AreaSelector/Impl/SelectorGeometry.h"
#include "Service/AreaSelector/Impl/SelectorPainting.h"
#include "Service/AreaSelector/Selecting/IPickingStrategy.h"
#include "Service/AreaSelector/UI/DesktopAreaSelectorStyle.h"
#include "Service/DesktopCanvas/Canvas.h"
#include "Service/DesktopCanvas/ScreenLayout.h"

#include <ScreenshotTaker/ScreenshotTaker.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

namespace Vorlix::TW::Service::AreaSelector {

namespace geo = AreaSelector::Impl;
using geo::RectSide;

namespace {

constexpr int kHoverIntervalMs = 25;

QPoint GlobalPosition(QMouseEvent const* event)
{
    return QPoint(qRound(event->screenPos().x()), qRound(event->screenPos().y()));
}

QVector<QRect> Screens()
{
    return DesktopCanvas::Detail::CurrentScreenLayout().screens;
}

QRect PrimaryScreen()
{
    auto const layout = DesktopCanvas::Detail::CurrentScreenLayout();
    if (layout.primary >= 0 && layout.primary < layout.screens.size())
        return layout.screens[layout.primary];
    return layout.screens.isEmpty() ? QRect() : layout.screens.front();
}

} // namespace

class DesktopAreaSelector::Private
{
public:
    State state = State::Inactive;
    bool frozen = false;
    bool selectingEnabled = true;
    bool shadowAroundArea = false;
    Area selected;
    Area temporary;
    IPickingStrategy* picking = nullptr;
    std::function<void()> preparePainting;
    bool mousePressed = false;
    RectSide side = RectSide::None;
    QPoint anchor;
    QPoint start;
    QPoint end;
    QImage magnifier;
    QImage handle;
    std::shared_ptr<Tarnwell::IScreenshotTaker> screenshotTaker;
    std::unique_ptr<DesktopAreaSelectorStyle> style = std::make_unique<DesktopAreaSelectorStyle>();
    bool blinking = false;
    QColor blinkColor;
    int blinkTimer = 0;
    int hoverTimer = 0;
    QRect widgetBounds;
};

DesktopAreaSelector::DesktopAreaSelector(std::shared_ptr<DesktopCanvas::Canvas> const& canvas,
    std::shared_ptr<Tarnwell::IScreenshotTaker> screenshotTaker)
    : User(canvas)
    , d(std::make_unique<Private>())
{
    d->screenshotTaker = screenshotTaker ? std::move(screenshotTaker) : std::make_shared<Tarnwell::ScreenshotTaker>();
    d->handle = QImage(QStringLiteral(":/MainWindow/moveArea_square.png"))
                    .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    d->blinkColor = d->style->GetFirstBlinkingColor();
}

DesktopAreaSelector::~DesktopAreaSelector() = default;

bool DesktopAreaSelector::IsEnabled() const
{
    return IsActive();
}

void DesktopAreaSelector::SetEnabled(bool on)
{
    if (!on) {
        d->state = State::Inactive;
        SetTransparentForMouseEvents(true);
        Deactivate();
        return;
    }
    QRect const& r = d->selected.rect;
    d->state = (r.right() < r.left() || r.bottom() < r.top()) ? State::Hovering : State::Shown;
    SetTransparentForMouseEvents(d->state != State::Hovering);
    Activate();
}

Area DesktopAreaSelector::GetSelectedArea() const
{
    return d->selected;
}

Area DesktopAreaSelector::GetTemporaryArea() const
{
    return d->temporary;
}

DesktopAreaSelector::State DesktopAreaSelector::GetState() const
{
    return d->state;
}

DesktopAreaSelectorStyle* DesktopAreaSelector::GetStyle() const
{
    return d->style.get();
}

void DesktopAreaSelector::SelectNewArea()
{
    QPoint const cursor = GetCanvas()->GetCursorPosition();
    d->selected = Area();
    d->temporary = Area();
    d->start = cursor;
    d->state = State::Hovering;
    SetTransparentForMouseEvents(false);
    HighlightAt(cursor);
    GetCanvas()->Update();
    if (d->hoverTimer)
        killTimer(d->hoverTimer);
    d->hoverTimer = startTimer(kHoverIntervalMs, Qt::CoarseTimer);
}

void DesktopAreaSelector::CancelSelecting()
{
    if (d->state != State::Hovering && d->state != State::Drawing)
        return;
    d->state = State::Shown;
    SetTransparentForMouseEvents(true);
    d->temporary = d->selected;
    d->mousePressed = false;
    GetCanvas()->Update();
    emit SelectingCanceled();
}

void DesktopAreaSelector::RequestArea(QRect const& rect, AreaValidator const& validator)
{
    Area const old = d->selected;
    QRect const accepted = validator ? validator(rect, old.rect)
                                     : geo::FitIntoDesktop(rect, GetCanvas()->GetDesktopRegion(), Screens());
    Area const area{accepted, QString(), nullptr};
    if (area == old)
        return;
    d->temporary = area;
    d->selected = area;
    d->state = State::Shown;
    SetTransparentForMouseEvents(true);
    GetCanvas()->Update();
    emit SelectedAreaChanged(d->selected);
}

void DesktopAreaSelector::RequestAreaSize(QSize const& size, AreaValidator const& validator)
{
    RequestArea(geo::ResizeAboutCenter(d->selected.rect, size), validator);
}

void DesktopAreaSelector::RequestAreaShift(QPoint const& offset, AreaValidator const& validator)
{
    RequestArea(d->selected.rect.translated(offset), validator);
}

void DesktopAreaSelector::Freeze(bool frozen)
{
    d->state = State::Shown;
    d->frozen = frozen;
    GetCanvas()->Update();
}

bool DesktopAreaSelector::IsFrozen() const
{
    return d->frozen;
}

void DesktopAreaSelector::EnableBlinking(bool on)
{
    if (on) {
        d->blinking = true;
        if (d->blinkTimer)
            killTimer(d->blinkTimer);
        d->blinkTimer = startTimer(d->style->GetBlinkingTimeout(), Qt::CoarseTimer);
        d->blinkColor = d->style->GetFirstBlinkingColor();
        GetCanvas()->Update();
        return;
    }
    d->blinking = false;
    // A stopped blink would otherwise leave its timer firing for nothing.
    if (d->blinkTimer)
        killTimer(d->blinkTimer);
    d->blinkTimer = 0;
    if (d->blinkColor != d->style->GetFirstBlinkingColor()) {
        d->blinkColor = d->style->GetFirstBlinkingColor();
        GetCanvas()->Update();
    }
}

bool DesktopAreaSelector::IsBlinking() const
{
    return d->blinking;
}

void DesktopAreaSelector::SetSelectingEnabled(bool on)
{
    d->selectingEnabled = on;
}

bool DesktopAreaSelector::IsSelectingEnabled() const
{
    return d->selectingEnabled;
}

void DesktopAreaSelector::SetBlockMouseEvents(bool block)
{
    SetTransparentForMouseEvents(!block);
}

void DesktopAreaSelector::SetShadowAroundArea(bool on)
{
    d->shadowAroundArea = on;
    GetCanvas()->Update();
}

void DesktopAreaSelector::SetPickingStrategy(IPickingStrategy* strategy)
{
    d->picking = strategy;
}

void DesktopAreaSelector::SetPreparePaintingCallback(std::function<void()> const& callback)
{
    d->preparePainting = callback;
}

void DesktopAreaSelector::HighlightAt(QPoint const& point)
{
    d->temporary = Area();
    if (!d->picking)
        return;
    Area const picked = d->picking->PickArea(point);
    if (picked.rect.isNull())
        return;
    QRect const fitted = geo::HighlightRect(picked.rect, GetCanvas()->GetDesktopRegion(), Screens());
    if (fitted.isNull())
        return;
    if (fitted == picked.rect)
        d->temporary = picked;
    else
        d->temporary = Area{fitted, QString(), nullptr};
}

void DesktopAreaSelector::Finish()
{
    d->magnifier = QImage();
    d->state = State::Shown;
    SetTransparentForMouseEvents(true);
    if (d->temporary != d->selected) {
        d->selected = d->temporary;
        emit SelectedAreaChanged(d->selected);
    }
    GetCanvas()->Update();
    emit SelectingFinished();
}

QRect DesktopAreaSelector::GrownBand(QRect const& band) const
{
    int const grow = 2 + d->style->GetDefaultBorderWidth();
    return band.adjusted(-grow, -grow, grow, grow);
}

void DesktopAreaSelector::OnMousePress(QMouseEvent* event)
{
    if (d->frozen || event->button() != Qt::LeftButton)
        return;
    QPoint const position = GlobalPosition(event);
    d->mousePressed = true;
    if (d->state == State::Hovering) {
        d->start = position;
    } else if (d->state == State::Shown) {
        d->side = SideForPoint(position);
        if (d->side != RectSide::None) {
            d->anchor = geo::AnchorOf(d->selected.rect, d->side);
            d->state = State::Adjusting;
            SetTransparentForMouseEvents(true);
        }
    }
    GetCanvas()->Update();
}

void DesktopAreaSelector::OnMouseMove(QMouseEvent* event)
{
    if (d->frozen)
        return;
    QPoint const position = GlobalPosition(event);
    switch (d->state) {
    case State::Hovering:
        if (d->selectingEnabled && d->mousePressed && position != d->start) {
            d->state = State::Drawing;
            SetTransparentForMouseEvents(false);
            return;
        }
        HighlightAt(position);
        GetCanvas()->Update();
        return;
    case State::Drawing:
        d->end = geo::ApplyMinimumDrag(d->start, position);
        d->temporary = Area{geo::SpannedRect(d->start, d->end), QString(), nullptr};
        GetCanvas()->Update();
        emit TemporaryAreaChanged(d->temporary);
        return;
    case State::Adjusting: {
        QRect const R = d->temporary.rect;
        QRect const result = geo::AdjustRectangle(
            R, d->side, d->anchor, position - d->anchor, GetCanvas()->GetDesktopRegion());
        if (result == R)
            return;
        d->anchor = geo::AnchorOf(result, d->side);
        d->temporary = Area{result, QString(), nullptr};
        GetCanvas()->Update(GrownBand(R | d->widgetBounds | result | GetBoundingRectOfVisibleWidgets()));
        emit TemporaryAreaChanged(d->temporary);
        return;
    }
    default:
        // Only to refresh the cursor shape for the new position.
        GetCanvas()->Update(QRect(0, 0, 1, 1));
        return;
    }
}

void DesktopAreaSelector::OnMouseRelease(QMouseEvent* event)
{
    if (d->frozen || event->button() != Qt::LeftButton)
        return;
    d->mousePressed = false;
    switch (d->state) {
    case State::Drawing:
        d->end = geo::ApplyMinimumDrag(d->start, GlobalPosition(event));
        d->temporary = Area{geo::SpannedRect(d->start, d->end), QString(), nullptr};
        Finish();
        return;
    case State::Hovering:
        if (!d->temporary.rect.isNull())
            Finish();
        return;
    case State::Adjusting:
        Finish();
        return;
    default:
        return;
    }
}

void DesktopAreaSelector::OnKeyPress(QKeyEvent* event)
{
    emit KeyPressed(event);
    if (event->key() == Qt::Key_Escape) {
        CancelSelecting();
        return;
    }
    if (d->state != State::Shown || d->frozen)
        return;
    QPoint step;
    switch (event->key()) {
    case Qt::Key_Left: step = QPoint(-1, 0); break;
    case Qt::Key_Right: step = QPoint(1, 0); break;
    case Qt::Key_Up: step = QPoint(0, -1); break;
    case Qt::Key_Down: step = QPoint(0, 1); break;
    default: return;
    }
    RequestArea(d->selected.rect.translated(step), AreaValidator());
}

void DesktopAreaSelector::OnGeometryChanged()
{
    QRect const moved
        = geo::RelocateAfterScreenChange(d->selected.rect, GetCanvas()->GetDesktopRegion(), PrimaryScreen());
    if (moved == d->selected.rect || moved == d->temporary.rect)
        return;
    d->temporary = Area{moved, QString(), nullptr};
    emit TemporaryAreaChanged(d->temporary);
    d->selected = d->temporary;
    emit SelectedAreaChanged(d->selected);
    GetCanvas()->Update();
}

RectSide DesktopAreaSelector::SideForPoint(QPoint const& p) const
{
    if (IsWithinVisibleWidget(p))
        return RectSide::None;
    int const b = d->frozen ? d->style->GetBlinkingBorderWidth() : d->style->GetDefaultBorderWidth();
    QRect const R = d->temporary.rect.normalized();
    int const e = GetCanvas()->GetMaxScaleFactor(R) > 1.0 ? 1 : 0;
    return geo::SideForPoint(p, R, b, e, d->handle.width());
}

void DesktopAreaSelector::timerEvent(QTimerEvent* event)
{
    auto const canvas = GetCanvas();
    QPoint const cursor = canvas->GetCursorPosition();
    if (event->timerId() == d->blinkTimer) {
        if (!d->blinking)
            return;
        d->blinkColor = d->blinkColor == d->style->GetFirstBlinkingColor() ? d->style->GetSecondBlinkingColor()
                                                                           : d->style->GetFirstBlinkingColor();
        canvas->Update(GrownBand(d->selected.rect | GetBoundingRectOfVisibleWidgets()));
    } else if (event->timerId() == d->hoverTimer) {
        if (d->state != State::Hovering) {
            killTimer(d->hoverTimer);
            d->hoverTimer = 0;
            return;
        }
        if (!canvas->IsActive()) {
            canvas->Raise();
            HighlightAt(cursor);
            canvas->Update();
        }
    }
}

void DesktopAreaSelector::Prepare()
{
    auto const canvas = GetCanvas();
    QPoint const cursor = canvas->GetCursorPosition();
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (d->state == State::Shown) {
        switch (SideForPoint(cursor)) {
        case RectSide::Center: shape = Qt::OpenHandCursor; break;
        case RectSide::Left:
        case RectSide::Right: shape = Qt::SizeHorCursor; break;
        case RectSide::Top:
        case RectSide::Bottom: shape = Qt::SizeVerCursor; break;
        case RectSide::TopLeft:
        case RectSide::BottomRight: shape = Qt::SizeFDiagCursor; break;
        case RectSide::TopRight:
        case RectSide::BottomLeft: shape = Qt::SizeBDiagCursor; break;
        case RectSide::None: break;
        }
    } else if (d->state == State::Adjusting) {
        shape = canvas->GetCursor().shape();
        if (shape == Qt::OpenHandCursor)
            shape = Qt::ClosedHandCursor;
    }
    if (canvas->GetCursor().shape() != shape)
        canvas->SetCursor(QCursor(shape));
    if (d->state == State::Hovering || d->state == State::Drawing)
        d->magnifier = geo::BuildMagnifier(
            d->screenshotTaker->TakeScreenshot(QRect(cursor - QPoint(10, 10), QSize(21, 21))),
            d->style->GetMagnifierColor());
    d->widgetBounds = GetBoundingRectOfVisibleWidgets();
    if (d->preparePainting)
        d->preparePainting();
}

void DesktopAreaSelector::Paint(QWidget* target, QPaintEvent*)
{
    auto const canvas = GetCanvas();
    geo::SelectorPaintState s;
    s.state = static_cast<int>(d->state);
    s.frozen = d->frozen;
    s.shadowAroundArea = d->shadowAroundArea;
    s.shade = canvas->HasCompositor();
    s.desktop = canvas->GetDesktopRectLocal();
    QRect const area = d->temporary.rect.normalized();
    if (!d->temporary.rect.isNull()) {
        s.area = canvas->MapFromGlobal(area);
        s.scale = canvas->GetMaxScaleFactor(d->temporary.rect);
    }
    s.blinkColor = d->blinkColor;
    s.cursor = canvas->MapFromGlobal(canvas->GetCursorPosition());
    s.handle = d->handle;
    s.magnifier = d->magnifier;
    s.style = d->style.get();
    QPainter painter(target);
    geo::PaintSelector(painter, s);
}

} // namespace Vorlix::TW::Service::AreaSelector
