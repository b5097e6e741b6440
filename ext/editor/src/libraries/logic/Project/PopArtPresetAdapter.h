#pragma once

#include "Project/AbstractAdaptor.h"

#include <memory>

namespace Project {

// Gives pop-art effects of the four tile presets the tile layout their preset stands for.
class PopArtPresetAdapter : public AbstractAdaptor
{
public:
    PopArtPresetAdapter();
    ~PopArtPresetAdapter() override;
    void adapt(QDomDocument& document) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Project
