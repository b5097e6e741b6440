#include "util/Actions/Gateway.h"

#include <QApplication>
#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace Action {

char const* const Gateway::BLOCK_PROPERTY = "blockSpontaneousActivityFlag";

Gateway::Gateway() = default;

Gateway::~Gateway() = default;

void Gateway::ProposeAction(Vorlix::ExternalStimulus::Action const& action)
{
    m_storage.Add(action);
    if (m_storage.IsBusy() || lockable().isLocked())
        return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal) {
        const QVariant block = modal->property(BLOCK_PROPERTY);
        if (block.isValid() && block.toBool()) {
            new HideWatcher(this, modal);
            return;
        }
    }
    while (!m_storage.IsEmpty())
        m_storage.ExecAll();
}

void Gateway::CancelActions(std::string const& id)
{
    m_storage.Remove(id);
}

void Gateway::on_lock_released()
{
    if (!m_storage.IsEmpty())
        ProposeAction(Vorlix::ExternalStimulus::Action());
}

void GatewayEmpty::ProposeAction(Vorlix::ExternalStimulus::Action const&)
{ }

void GatewayEmpty::CancelActions(std::string const&)
{ }

void GatewayEmpty::on_lock_released()
{ }

HideWatcher::HideWatcher(Gateway* gateway, QWidget* widget)
    : QObject(widget)
    , m_gateway(gateway)
{
    widget->installEventFilter(this);
}

HideWatcher::~HideWatcher()
{
    // From the event loop: the watched window may be in the middle of its destruction here.
    if (Gateway* gateway = m_gateway) {
        QMetaObject::invokeMethod(
            gateway, [gateway] { gateway->ProposeAction(Vorlix::ExternalStimulus::Action()); }, Qt::QueuedConnection);
    }
}

bool HideWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched == parent())
        deleteLater();
    return QObject::eventFilter(watched, event);
}

} // namespace Action
