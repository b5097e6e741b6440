#pragma once

#include "Project/AbstractAdaptor.h"

#include <memory>

namespace Project {

// Up to version 19 highlight and conceal were one mask effect with a rectangle; from 20 on they are
// two effects holding a list of frames.
class HighlightConcealAdaptor : public AbstractAdaptor
{
public:
    HighlightConcealAdaptor();
    ~HighlightConcealAdaptor() override;
    void adapt(QDomDocument& document) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Project
