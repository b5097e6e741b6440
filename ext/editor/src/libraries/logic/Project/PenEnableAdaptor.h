#pragma once

#include "Project/AbstractAdaptor.h"

#include <memory>

namespace Project {

// Up to version 6 outline pens had no "enabled" flag; a pen of non-zero width is enabled.
class PenEnableAdaptor : public AbstractAdaptor
{
public:
    PenEnableAdaptor();
    ~PenEnableAdaptor() override;
    void adapt(QDomDocument& document) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Project
