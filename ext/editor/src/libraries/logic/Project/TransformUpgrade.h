#pragma once

#include "Project/AbstractAdaptor.h"
#include "Project/ArchiveScan.h"

namespace Types {
class Transform;
}

namespace Project {

// Shared by the steps that turn an effect's old fields into one "transform" field (crop, picture in
// picture): every effect of the type gets a Types::Transform object under a new id, predeclared as
// held by the effect, and the effect's own predeclaration entry lists it.
class TransformUpgrade : public AbstractAdaptor
{
public:
    ~TransformUpgrade() override;
    void adapt(QDomDocument& document) override;

protected:
    explicit TransformUpgrade(QString type);

    // Takes the old fields off `effect` and gives the transform they make.
    virtual Types::Transform takeTransform(QDomElement& effect) = 0;
    // Makes the effect's predeclaration entry (null when it has none) list the transform.
    virtual void listTransform(QDomElement const& declaration, qint64 transformId, QDomDocument& document) = 0;

    ArchiveScan m_scan;

private:
    QString m_type;
};

} // namespace Project
