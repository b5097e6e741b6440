#pragma once

#include "Utility/NotifiedLockableAdapter.h"
#include "Utility/RecursiveBoolLock.h"

#include <appactions/ExternalStimulus.h>

#include <QObject>
#include <QPointer>

class QWidget;

namespace Action {

// Decides when actions proposed from outside the user's flow run: at once, unless the gateway is
// locked, its queue is running, or the active modal window carries "blockSpontaneousActivityFlag";
// a blocked action runs when the lock is released or the window is hidden.
class Gateway : public QObject,
                public Vorlix::ExternalStimulus::IGateway,
                public Vorlix::NotifiedLockableAdapter<Vorlix::RecursiveBoolLock>
{
    Q_OBJECT
public:
    static char const* const BLOCK_PROPERTY;

    Gateway();
    ~Gateway() override;

    void ProposeAction(Vorlix::ExternalStimulus::Action const& action) override;
    void CancelActions(std::string const& id) override;

    bool isLocked() const { return lockable().isLocked(); }
    bool hasQueuedActions() const { return !m_storage.IsEmpty(); }

protected:
    void on_lock_released() override;

private:
    Vorlix::ExternalStimulus::ActionStorage m_storage;
};

// In test mode: every proposed action is dropped.
class GatewayEmpty : public Gateway
{
    Q_OBJECT
public:
    void ProposeAction(Vorlix::ExternalStimulus::Action const& action) override;
    void CancelActions(std::string const& id) override;

protected:
    void on_lock_released() override;
};

// Waits for a blocking modal window to be hidden, then lets the gateway try again.
class HideWatcher : public QObject
{
    Q_OBJECT
public:
    HideWatcher(Gateway* gateway, QWidget* widget);
    ~HideWatcher() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<Gateway> m_gateway;
};

} // namespace Action
