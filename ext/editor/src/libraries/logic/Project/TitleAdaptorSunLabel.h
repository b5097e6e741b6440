#pragma once

#include "Project/AbstractAdaptor.h"

namespace Project {

// The first two items of the "SunLabel" title changed places with version 17.
class TitleAdaptorSunLabel : public AbstractAdaptor
{
public:
    ~TitleAdaptorSunLabel() override;
    void adapt(QDomDocument& document) override;
};

} // namespace Project
