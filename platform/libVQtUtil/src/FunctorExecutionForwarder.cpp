#include "libVQtUtil/FunctorExecutionForwarder.h"

#include <QMetaObject>

namespace Vorlix::Util {

FunctorExecutionForwarder::FunctorExecutionForwarder(QObject* parent)
    : QObject(parent)
{ }

FunctorExecutionForwarder::~FunctorExecutionForwarder() = default;

void FunctorExecutionForwarder::Forward(std::function<void()> function) const
{
    // Queuing changes nothing of the forwarder; Qt only wants a mutable context object.
    if (function)
        QMetaObject::invokeMethod(const_cast<FunctorExecutionForwarder*>(this), std::move(function), Qt::QueuedConnection);
}

} // namespace Vorlix::Util
