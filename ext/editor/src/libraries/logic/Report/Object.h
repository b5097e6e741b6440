#pragma once

#include "PubSub/Object.h"

namespace Report {

// The subject of alerts: one process-wide object (Report::Reporter::globalReport) routes them all.
class Object : public virtual PubSub::Object
{
public:
    ~Object() override;
};

} // namespace Report
