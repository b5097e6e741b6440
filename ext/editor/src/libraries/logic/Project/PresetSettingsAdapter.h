#pragma once

#include "Project/AbstractAdaptor.h"

#include <memory>

namespace Project {

// Gives the transitions and effects of old projects that name a known preset the parameters the
// preset stands for.
class PresetSettingsAdapter : public AbstractAdaptor
{
public:
    PresetSettingsAdapter();
    ~PresetSettingsAdapter() override;
    void adapt(QDomDocument& document) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Project
