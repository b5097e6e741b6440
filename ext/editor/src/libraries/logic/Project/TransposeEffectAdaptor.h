#pragma once

#include "Project/AbstractAdaptor.h"

#include <memory>

namespace Project {

// Up to version 3 a clip held its rotation as an angle field; from 4 on a rotated video clip carries
// a transpose effect instead.
class TransposeEffectAdaptor : public AbstractAdaptor
{
public:
    TransposeEffectAdaptor();
    ~TransposeEffectAdaptor() override;
    void adapt(QDomDocument& document) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Project
