#pragma once

#include "Project/AbstractAdaptor.h"

#include <memory>

namespace Project {

// Up to version 4 the enumeration members of some transitions and effects were unsigned (one a real);
// from 5 on they are signed integers.
class EnumcastAdaptor : public AbstractAdaptor
{
public:
    EnumcastAdaptor();
    ~EnumcastAdaptor() override;
    void adapt(QDomDocument& document) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Project
