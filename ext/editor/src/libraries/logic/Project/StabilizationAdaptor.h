#pragma once

#include "Project/AbstractAdaptor.h"

#include <memory>

namespace Project {

// Up to version 8 a clip did not record the path of its media file; from 9 on it carries it as
// "pathOriginal".
class StabilizationAdaptor : public AbstractAdaptor
{
public:
    StabilizationAdaptor();
    ~StabilizationAdaptor() override;
    void adapt(QDomDocument& document) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

// Up to version 14 a stabilized clip held its two paths itself; from 15 on they belong to a
// stabilization object the clip refers to.
class TwoPassStabilizationAdaptor : public AbstractAdaptor
{
public:
    TwoPassStabilizationAdaptor();
    ~TwoPassStabilizationAdaptor() override;
    void adapt(QDomDocument& document) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Project
