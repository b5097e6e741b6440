#pragma once

#include "Project/AbstractAdaptor.h"

#include <memory>

namespace Project {

// Up to version 11 a clip held its preview image directly; from 12 on it refers to a static-preview
// object holding the image.
class ClipPreviewAdaptor : public AbstractAdaptor
{
public:
    ClipPreviewAdaptor();
    ~ClipPreviewAdaptor() override;
    void adapt(QDomDocument& document) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Project
