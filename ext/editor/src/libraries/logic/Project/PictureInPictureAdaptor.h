#pragma once

#include "Project/TransformUpgrade.h"

namespace Project {

// Up to version 12 a picture-in-picture effect stored offsets, scales and fades; from 13 on it holds
// one transform.
class PictureInPictureAdaptor : public TransformUpgrade
{
public:
    PictureInPictureAdaptor();

private:
    Types::Transform takeTransform(QDomElement& effect) override;
    void listTransform(QDomElement const& declaration, qint64 transformId, QDomDocument& document) override;
};

} // namespace Project
