#pragma once

#include "Project/AbstractAdaptor.h"

#include <memory>

namespace Project {

// Up to version 15 zoom and pan-and-zoom were effects; from 16 on a clip carries the motion itself as a
// crop envelope.
class PanZoomAdaptor : public AbstractAdaptor
{
public:
    PanZoomAdaptor();
    ~PanZoomAdaptor() override;
    void adapt(QDomDocument& document) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Project
