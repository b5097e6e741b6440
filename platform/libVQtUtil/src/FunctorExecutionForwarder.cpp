#include "libVQtUtil/FunctorExecutionForwarder.h"

#include <QMetaObject>

namespace Vorlix::Util {

FunctorExecutionForwarder::FunctorExecutionForwarder(QObject* parent)
    : QObject(parent)
{ }

FunctorExecutionForwarder::~FunctorExecutionForwarder() = default;

void FunctorExecutionForwarder::Forward(std::function<void()> function)
{
    if (function)
        QMetaObject::invokeMethod(this, std::move(function), Qt::QueuedConnection);
}

} // namespace Vorlix::Util
