#pragma once

#include "Project/TransformUpgrade.h"

namespace Project {

// Up to version 13 the crop effect held a rectangle; from 14 on it holds the transform that maps the
// crop rectangle onto the frame.
class CropEffectAdaptor : public TransformUpgrade
{
public:
    CropEffectAdaptor();

private:
    Types::Transform takeTransform(QDomElement& effect) override;
    void listTransform(QDomElement const& declaration, qint64 transformId, QDomDocument& document) override;
};

} // namespace Project
