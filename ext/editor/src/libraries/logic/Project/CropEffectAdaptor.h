#pragma once

#include "Project/AbstractAdaptor.h"

#include <memory>

namespace Project {

// Up to version 13 the crop effect held a rectangle; from 14 on it holds the transform that maps the
// crop rectangle onto the frame.
class CropEffectAdaptor : public AbstractAdaptor
{
public:
    CropEffectAdaptor();
    ~CropEffectAdaptor() override;
    void adapt(QDomDocument& document) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Project
