#include "libVQtUtil/FunctorExecutionForwarder.h"

#include <Util/HandOver.h>

namespace Vorlix::Util {

FunctorExecutionForwarder::FunctorExecutionForwarder(QObject* parent)
    : QObject(parent)
{ }

FunctorExecutionForwarder::~FunctorExecutionForwarder() = default;

void FunctorExecutionForwarder::Forward(std::function<void()> function) const
{
    // Queuing changes nothing of the forwarder; Qt only wants a mutable context object.
    if (function)
        invokeHandedOver(const_cast<FunctorExecutionForwarder*>(this), std::move(function));
}

} // namespace Vorlix::Util
