#pragma once

#include "Project/AbstractAdaptor.h"

#include <memory>

namespace Project {

// Up to version 3 a clip placement stored its track as an ordinal 1 to 5; from 4 on it is the track type.
class TrackValueAdapter : public AbstractAdaptor
{
public:
    TrackValueAdapter();
    ~TrackValueAdapter() override;
    void adapt(QDomDocument& document) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Project
