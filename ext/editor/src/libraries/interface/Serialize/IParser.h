#pragma once

#include "Serialize/Markers.h"
#include "Types/Forward.h"

#include <string>

namespace Serialize {

// Source of the reading visitor: hands out the same stream a writer produced. A value that is
// missing or cannot be parsed leaves the caller's variable unchanged.
class IParser
{
public:
    virtual ~IParser();
    virtual void read(bool& value) = 0;
    virtual void read(int& value) = 0;
    virtual void read(unsigned int& value) = 0;
    virtual void read(long long& value) = 0;
    virtual void read(unsigned long long& value) = 0;
    virtual void read(double& value) = 0;
    virtual void read(std::string& value) = 0;
    virtual void read(Types::String const*& value) = 0;
    virtual void read(Types::Image const*& value) = 0;
    virtual void read(Types::Blob const*& value) = 0;
    virtual void read(Name const& name) = 0;
    virtual void read(BodyStart const& start) = 0;
    virtual void read(BodyEnd const& end) = 0;
    virtual void read(ObjectRef& ref) = 0;
    virtual void read(ArrayStart& start) = 0;
    virtual void read(ArrayEnd const& end) = 0;
    virtual void read(ItemStart const& start) = 0;
    virtual void read(ItemEnd const& end) = 0;
    virtual void read(BodyId const& id) = 0;
};

} // namespace Serialize
