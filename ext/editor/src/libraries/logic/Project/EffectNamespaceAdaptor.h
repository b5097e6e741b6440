#pragma once

#include "Project/AbstractAdaptor.h"

#include <memory>

namespace Project {

// Up to version 3 effect and transition type names had no namespace.
class EffectNamespaceAdaptor : public AbstractAdaptor
{
public:
    EffectNamespaceAdaptor();
    ~EffectNamespaceAdaptor() override;
    void adapt(QDomDocument& document) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Project
