#pragma once

#include "PubSub/Object.h"

namespace Media {

// Base of the media records.
class Object : public virtual PubSub::Object
{
public:
    Object() = default;
    Object(Object const& other) = default;
    Object& operator=(Object const& other) = default;
    ~Object() override;

    // Free for the engine that fills a record; nothing here sets or reads it, and it is not archived.
    void* context = nullptr;
};

} // namespace Media
