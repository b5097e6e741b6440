#include "Service/AreaSelector/Selector.h"

#include "Service/AreaSelector/DesktopAreaSelector.h"
#include "Service/AreaSelector/IPositioningStrategy.h"
#include "Service/DesktopCanvas/Canvas.h"

#include <corebase/NotNull.h>

#include <QKeyEvent>
#include <QMetaObject>

#include <algorithm>
#include <vector>

namespace Vorlix::TW::Service::AreaSelector {

// The two connections of one StartSelectArea and the callback they report to.
struct Selector::Pending
{
    QMetaObject::Connection finished;
    QMetaObject::Connection canceled;
    Callback callback;
};

class Selector::Impl
{
public:
    explicit Impl(std::shared_ptr<DesktopCanvas::Canvas> const& canvas)
        : canvas(canvas)
        , selector(std::make_shared<DesktopAreaSelector>(canvas))
    { }

    ~Impl()
    {
        // The area selector may outlive us (the canvas can still hold it): nothing of ours may be called after.
        selector->SetPickingStrategy(nullptr);
        selector->SetPreparePaintingCallback({});
        for (QMetaObject::Connection const& connection : connections)
            QObject::disconnect(connection);
        for (auto const& open : pending) {
            QObject::disconnect(open->finished);
            QObject::disconnect(open->canceled);
        }
    }

    NotNull<std::shared_ptr<DesktopCanvas::Canvas>> canvas;
    std::shared_ptr<DesktopAreaSelector> selector;
    std::weak_ptr<IPositioningStrategy> positioning;
    QRect savedRect;
    AreaValidator defaultValidator;
    std::vector<QMetaObject::Connection> connections;
    std::vector<std::shared_ptr<Pending>> pending;
};

Selector::Selector(std::shared_ptr<DesktopCanvas::Canvas> const& canvas)
    : m_impl(PropagateConstPtr<Impl>::Make(canvas))
{
    DesktopAreaSelector* selector = m_impl->selector.get();
    m_impl->connections.push_back(
        QObject::connect(selector, &AbstractAreaSelector::SelectedAreaChanged, [this](Area const& area) {
            Core::EventPublisher<ISelectorObserver>::m_eventHandlers.PerformAll(
                &ISelectorObserver::OnSelectedAreaChanged, area);
        }));
    m_impl->connections.push_back(
        QObject::connect(selector, &AbstractAreaSelector::TemporaryAreaChanged, [this](Area const& area) {
            Core::EventPublisher<ISelectorObserver>::m_eventHandlers.PerformAll(
                &ISelectorObserver::OnTemporaryAreaChanged, area);
        }));
    m_impl->connections.push_back(
        QObject::connect(selector, &AbstractAreaSelector::KeyPressed, [this](QKeyEvent* event) {
            Core::EventPublisher<ISelectorKeyObserver>::m_eventHandlers.PerformAll(
                &ISelectorKeyObserver::OnKeyPressed, event);
        }));
}

Selector::~Selector() = default;

void Selector::SetVisible(bool visible)
{
    m_impl->selector->SetEnabled(visible);
}

void Selector::SetFreeze(bool frozen, bool shadowAroundArea)
{
    m_impl->selector->Freeze(frozen);
    m_impl->selector->SetShadowAroundArea(shadowAroundArea);
}

void Selector::SetBlinkingEnabled(bool enabled)
{
    m_impl->selector->EnableBlinking(enabled);
}

void Selector::SetBlockMouseEvents(bool block)
{
    m_impl->selector->SetTransparentForMouseEvents(!block);
}

void Selector::SetSelectingMode(int mode)
{
    m_impl->selector->SetSelectingEnabled((mode & 2) != 0);
}

void Selector::SetPickingStrategy(IPickingStrategy* strategy)
{
    m_impl->selector->SetPickingStrategy(strategy);
}

void Selector::StartSelectArea(Callback const& callback)
{
    // A restart before the previous selection ended finds the area already cleared: keep the one from before the
    // first start, so that a cancel still brings it back.
    if (m_impl->pending.empty())
        m_impl->savedRect = GetSelectedArea().rect;
    SetVisible(true);
    SetFreeze(false, false);

    auto pending = std::make_shared<Pending>();
    pending->callback = callback;
    DesktopAreaSelector* selector = m_impl->selector.get();
    pending->finished = QObject::connect(selector, &AbstractAreaSelector::SelectingFinished,
        [this, pending] { OnSelectingEnded(pending, true); });
    pending->canceled = QObject::connect(selector, &AbstractAreaSelector::SelectingCanceled,
        [this, pending] { OnSelectingEnded(pending, false); });
    m_impl->pending.push_back(pending);

    m_impl->selector->SelectNewArea();
}

void Selector::OnSelectingEnded(std::shared_ptr<Pending> const& ended, bool ok)
{
    // Disconnecting destroys the lambda holding `ended`: keep our own reference.
    const std::shared_ptr<Pending> pending = ended;
    QObject::disconnect(pending->finished);
    QObject::disconnect(pending->canceled);
    auto& open = m_impl->pending;
    open.erase(std::remove(open.begin(), open.end(), pending), open.end());

    if (ok) {
        if (pending->callback)
            pending->callback(true, GetSelectedArea());
        return;
    }
    SetVisible(false);
    m_impl->selector->RequestArea(m_impl->savedRect, m_impl->defaultValidator);
    if (pending->callback)
        pending->callback(false, Area());
}

void Selector::SetDefaultAreaValidator(AreaValidator const& validator)
{
    m_impl->defaultValidator = validator;
}

void Selector::RequestArea(QRect const& rect)
{
    m_impl->selector->RequestArea(rect, m_impl->defaultValidator);
}

void Selector::RequestAreaSize(QSize const& size)
{
    m_impl->selector->RequestAreaSize(size, m_impl->defaultValidator);
}

void Selector::RequestAreaShift(QPoint const& offset)
{
    m_impl->selector->RequestAreaShift(offset, m_impl->defaultValidator);
}

void Selector::RequestArea(QRect const& rect, AreaValidator const& validator)
{
    m_impl->selector->RequestArea(rect, validator);
}

void Selector::RequestAreaSize(QSize const& size, AreaValidator const& validator)
{
    m_impl->selector->RequestAreaSize(size, validator);
}

void Selector::RequestAreaShift(QPoint const& offset, AreaValidator const& validator)
{
    m_impl->selector->RequestAreaShift(offset, validator);
}

Area Selector::GetSelectedArea() const
{
    return m_impl->selector->GetSelectedArea();
}

void Selector::SetPositioningStrategy(std::weak_ptr<IPositioningStrategy> const& strategy)
{
    m_impl->positioning = strategy;
    Impl* impl = m_impl.get();
    m_impl->selector->SetPreparePaintingCallback([impl] {
        // A strategy that has gone away is simply skipped.
        if (const auto positioning = impl->positioning.lock()) {
            IPositioningStrategy::Context context;
            context.area = impl->selector->GetTemporaryArea().rect.normalized();
            context.canvas = impl->canvas.get().get();
            positioning->UpdatePositions(context);
        }
    });
}

void Selector::AttachWidget(QWidget* widget)
{
    m_impl->selector->AttachWidget(widget);
}

void Selector::DetachWidget(QWidget* widget)
{
    m_impl->selector->DetachWidget(widget);
}

DesktopCanvas::Canvas* Selector::GetCanvas()
{
    return m_impl->canvas.get().get();
}

} // namespace Vorlix::TW::Service::AreaSelector
