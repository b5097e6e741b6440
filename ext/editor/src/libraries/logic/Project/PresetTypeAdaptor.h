#pragma once

#include "Project/AbstractAdaptor.h"

// Up to version 20 title presets and their items had no type and feature fields, and the outline
// colour of a text item lived in its pen instead of its SVG text. Also run on old preset bundles.
class PresetTypeAdaptor : public Project::AbstractAdaptor
{
public:
    ~PresetTypeAdaptor() override;
    void adapt(QDomDocument& document) override;
};
