#pragma once

#include "Project/AbstractAdaptor.h"

#include <memory>

namespace Project {

// Up to version 12 a picture-in-picture effect stored offsets, scales and fades; from 13 on it holds
// one transform.
class PictureInPictureAdaptor : public AbstractAdaptor
{
public:
    PictureInPictureAdaptor();
    ~PictureInPictureAdaptor() override;
    void adapt(QDomDocument& document) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Project
