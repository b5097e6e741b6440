#pragma once

#include "Project/AbstractAdaptor.h"

#include <memory>

namespace Project {

// Up to version 17 noise removal was a noise reduction or a noise gate effect; from 18 on it is one
// noise-suppression effect with default settings that keeps the old object's id.
class NoiseRemovalAdaptor : public AbstractAdaptor
{
public:
    NoiseRemovalAdaptor();
    ~NoiseRemovalAdaptor() override;
    void adapt(QDomDocument& document) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Project
