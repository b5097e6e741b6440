#pragma once

#include "Project/AbstractAdaptor.h"

#include <memory>

namespace Project {

// The white gradient of title items was renamed with version 15.
class SvgRetainFeatureAdaptor : public AbstractAdaptor
{
public:
    SvgRetainFeatureAdaptor();
    ~SvgRetainFeatureAdaptor() override;
    void adapt(QDomDocument& document) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Project
