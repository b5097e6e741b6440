#include "libTWApp/ExternalStimulusHandler.h"

#include <algorithm>

namespace Vorlix::Tarnwell {

ExternalStimulusHandler::ExternalStimulusHandler(QObject* parent)
    : QObject(parent)
{ }

ExternalStimulusHandler::~ExternalStimulusHandler() = default;

void ExternalStimulusHandler::RegisterActionHandler(QObject* receiver, ActionHandler handler)
{
    if (!receiver || !handler)
        return;
    auto const found = std::find_if(m_handlers.begin(), m_handlers.end(),
        [receiver](Registration const& registration) { return registration.key == receiver; });
    if (found != m_handlers.end() && found->receiver) {
        found->handler = std::move(handler);
        return;
    }
    // A stale entry with the same address belonged to a receiver that is gone.
    if (found != m_handlers.end())
        m_handlers.erase(found);
    m_handlers.push_back(Registration {receiver, receiver, std::move(handler)});
}

void ExternalStimulusHandler::UnregisterActionHandler(QObject* receiver)
{
    m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(),
                         [receiver](Registration const& registration) { return registration.key == receiver; }),
        m_handlers.end());
}

void ExternalStimulusHandler::BeginBusyA()
{
    Begin(SpanA);
}
void ExternalStimulusHandler::EndBusyA()
{
    End(SpanA);
}
void ExternalStimulusHandler::BeginBusyB()
{
    Begin(SpanB);
}
void ExternalStimulusHandler::EndBusyB()
{
    End(SpanB);
}
void ExternalStimulusHandler::BeginBusyC()
{
    Begin(SpanC);
}
void ExternalStimulusHandler::EndBusyC()
{
    End(SpanC);
}
void ExternalStimulusHandler::ClearBusy()
{
    End(SpanA | SpanB | SpanC);
}

bool ExternalStimulusHandler::IsBusy() const
{
    return m_spans != 0;
}

void ExternalStimulusHandler::ProposeAction(Vorlix::ExternalStimulus::Action const& action)
{
    // Always through the event loop: the proposer may be another thread, and on the GUI thread a
    // handler must not run inside the proposer's call.
    QMetaObject::invokeMethod(
        this,
        [this, action] {
            m_pending.push_back(action);
            ScheduleFlush();
        },
        Qt::QueuedConnection);
}

void ExternalStimulusHandler::CancelActions(std::string const& id)
{
    // Queued as well, so that it comes after the proposals made before it.
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                [&id](Vorlix::ExternalStimulus::Action const& action) { return action.GetId() == id; }),
                m_pending.end());
        },
        Qt::QueuedConnection);
}

void ExternalStimulusHandler::Begin(int span)
{
    m_spans |= span;
}

void ExternalStimulusHandler::End(int span)
{
    // Spans are flags, not counters: an unmatched end (after ClearBusy, say) cannot leave the
    // handler holding actions for ever.
    m_spans &= ~span;
    if (!IsBusy() && !m_pending.empty())
        ScheduleFlush();
}

void ExternalStimulusHandler::ScheduleFlush()
{
    // Later, not now: the spans often close and reopen within one sequence of calls.
    if (m_flushScheduled)
        return;
    m_flushScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_flushScheduled = false;
            Flush();
        },
        Qt::QueuedConnection);
}

void ExternalStimulusHandler::Flush()
{
    if (m_flushing)
        return;
    m_flushing = true;
    // A handler may open a span: the rest waits for it to close.
    while (!IsBusy() && !m_pending.empty()) {
        Vorlix::ExternalStimulus::Action const action = m_pending.front();
        m_pending.pop_front();
        Deliver(action);
    }
    m_flushing = false;
}

void ExternalStimulusHandler::Deliver(Vorlix::ExternalStimulus::Action const& action)
{
    m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(),
                         [](Registration const& registration) { return !registration.receiver; }),
        m_handlers.end());
    // A handler may register or unregister others while it runs.
    std::vector<Registration> const handlers = m_handlers;
    for (Registration const& registration : handlers) {
        bool const stillRegistered = std::any_of(m_handlers.begin(), m_handlers.end(),
            [&registration](Registration const& current) { return current.key == registration.key; });
        if (stillRegistered && registration.receiver)
            registration.handler(action);
    }
    action.Run();
}

} // namespace Vorlix::Tarnwell
