#pragma once

#include "Serialize/Markers.h"
#include "Types/Forward.h"

#include <string>

namespace Serialize {

// Sink of a writing visitor: receives a record body as a stream of keys, values and markers.
class IFormatter
{
public:
    virtual ~IFormatter();
    virtual void write(void const* pointer) = 0;
    virtual void write(bool const& value) = 0;
    virtual void write(int const& value) = 0;
    virtual void write(unsigned int const& value) = 0;
    virtual void write(long long const& value) = 0;
    virtual void write(unsigned long long const& value) = 0;
    virtual void write(double const& value) = 0;
    virtual void write(std::string const& value) = 0;
    virtual void write(Types::String const* value) = 0;
    virtual void write(Types::Image const* value) = 0;
    virtual void write(Types::Blob const* value) = 0;
    virtual void write(Name const& name) = 0;
    virtual void write(BodyStart const& start) = 0;
    virtual void write(BodyEnd const& end) = 0;
    virtual void write(ObjectRef const& ref) = 0;
    virtual void write(ArrayStart const& start) = 0;
    virtual void write(ArrayEnd const& end) = 0;
    virtual void write(ItemStart const& start) = 0;
    virtual void write(ItemEnd const& end) = 0;
};

} // namespace Serialize
