#pragma once

#include "PubSub/Object.h"

namespace Composition {

class Object;

// Base of the records that belong to a composition.
class Child : public virtual PubSub::Object
{
public:
    Child() = default;
    Child(Child const& other) = default;
    Child& operator=(Child const& other) = default;
    ~Child() override;

    Composition::Object const* parent = nullptr; // not owned
};

} // namespace Composition
