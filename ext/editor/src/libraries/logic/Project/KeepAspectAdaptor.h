#pragma once

#include "Project/AbstractAdaptor.h"

namespace Project {

// Up to version 20 transformations, pictures-in-picture and crops had keep-aspect flags.
class KeepAspectAdaptor : public AbstractAdaptor
{
public:
    ~KeepAspectAdaptor() override;
    void adapt(QDomDocument& document) override;
};

} // namespace Project
