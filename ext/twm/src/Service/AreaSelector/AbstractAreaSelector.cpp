#include "Service/AreaSelector/AbstractAreaSelector.h"

namespace Vorlix::TW::Service::AreaSelector {

AbstractAreaSelector::AbstractAreaSelector(QObject* parent)
    : QObject(parent)
{
}

AbstractAreaSelector::~AbstractAreaSelector() = default;

} // namespace Vorlix::TW::Service::AreaSelector
