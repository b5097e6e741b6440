#pragma once

#include "libTWApp/IExternalStimulusHandler.h"

#include <appactions/ExternalStimulus.h>

#include <QObject>
#include <QPointer>

#include <deque>
#include <vector>

namespace Vorlix::Tarnwell {

// Proposed actions may come from any thread; they are delivered on the thread this object lives on
// (the GUI thread): first to every registered handler, then the action's own work runs. While a busy
// span is open they are kept, in order, and delivered once the last span closes.
class ExternalStimulusHandler : public QObject,
                                public IExternalStimulusHandler,
                                public Vorlix::ExternalStimulus::IGateway
{
    Q_OBJECT
public:
    explicit ExternalStimulusHandler(QObject* parent = nullptr);
    ~ExternalStimulusHandler() override;

    void RegisterActionHandler(QObject* receiver, ActionHandler handler) override;
    void UnregisterActionHandler(QObject* receiver) override;

    void BeginBusyA() override;
    void EndBusyA() override;
    void BeginBusyB() override;
    void EndBusyB() override;
    void BeginBusyC() override;
    void EndBusyC() override;
    void ClearBusy() override;

    void ProposeAction(Vorlix::ExternalStimulus::Action const& action) override;
    void CancelActions(std::string const& id) override;

    bool IsBusy() const;

private:
    enum Span { SpanA = 1, SpanB = 2, SpanC = 4 };

    void Begin(int span);
    void End(int span);
    void Deliver(Vorlix::ExternalStimulus::Action const& action);
    void ScheduleFlush();
    void Flush();

    struct Registration
    {
        QPointer<QObject> receiver;
        QObject* key = nullptr;
        ActionHandler handler;
    };

    std::vector<Registration> m_handlers;
    std::deque<Vorlix::ExternalStimulus::Action> m_pending;
    int m_spans = 0;
    bool m_flushScheduled = false;
    bool m_flushing = false;
};

} // namespace Vorlix::Tarnwell
