#pragma once

#include "Project/AbstractAdaptor.h"

#include <memory>

namespace Project {

// Up to version 7 the chroma key had another unique id and worked without a cutaway; every clip that
// uses a chroma key gets one.
class ChromaKeyPiPAdaptor : public AbstractAdaptor
{
public:
    ChromaKeyPiPAdaptor();
    ~ChromaKeyPiPAdaptor() override;
    void adapt(QDomDocument& document) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Project
