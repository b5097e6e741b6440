#pragma once

#include "Project/AbstractAdaptor.h"

#include <memory>

namespace Project {

// Up to version 17 the equalizer and the noise reduction were not audio filters.
class AudioEffectToFilterAdaptor : public AbstractAdaptor
{
public:
    AudioEffectToFilterAdaptor();
    ~AudioEffectToFilterAdaptor() override;
    void adapt(QDomDocument& document) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Project
