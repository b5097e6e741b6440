#pragma once

namespace Serialize {

class ISerializable;
class IFormatter;

// Archive writer: the visitor that record bodies run when a graph is written.
class ISerializer
{
public:
    virtual ~ISerializer();
    // A record held by value: its body is written in place, under the pending key.
    virtual ISerializer& operator&(ISerializable const& object) = 0;
    // A record held by pointer (null allowed).
    virtual ISerializer& operator&(ISerializable const* object) = 0;
    virtual IFormatter* formatter() const = 0;

    // The caller deletes the writer before the formatter.
    static ISerializer* MakeSerializer(IFormatter& formatter);
};

void ProcessObjectBody(ISerializer& serializer, ISerializable const& object);

} // namespace Serialize
