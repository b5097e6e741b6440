#pragma once

namespace Serialize {

class ISerializable;
class IParser;

// Archive reader: the visitor that record bodies run when a graph is read back.
class IDeserializer
{
public:
    virtual ~IDeserializer();
    // Reads an object's body in place; the object keeps its own id.
    virtual IDeserializer& operator&(ISerializable& object) = 0;
    // At top level reads a whole graph and yields its root; inside a body reads one reference.
    virtual IDeserializer& operator&(ISerializable*& object) = 0;
    virtual IDeserializer& operator&(ISerializable const*& object) = 0;
    virtual IParser* parser() const = 0;

    // The caller deletes the reader before the parser.
    static IDeserializer* MakeDeserializer(IParser& parser);
};

} // namespace Serialize
