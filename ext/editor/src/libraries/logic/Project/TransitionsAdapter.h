#pragma once

#include "Project/AbstractAdaptor.h"

#include <memory>

namespace Project {

// Up to version 21 a transition's whole length overlapped the next clip on the main track; from 22 on
// neighbouring clips meet in its middle, and transitions carry a strategy.
class TransitionsAdapter : public AbstractAdaptor
{
public:
    TransitionsAdapter();
    ~TransitionsAdapter() override;
    void adapt(QDomDocument& document) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Project
