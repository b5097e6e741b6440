#pragma once

#include "Serialize/IDeserializer.h"
#include "Serialize/Resolver.h"

#include <deque>

namespace Serialize {

class Predeclare;

// Archive reader. A top-level pointer read consumes one predeclaration list, creates every record
// it announces as held by pointer, fills their bodies, and returns the record the final root
// reference names. The id map is kept across top-level reads on one reader.
class Deserializer : public IDeserializer
{
public:
    explicit Deserializer(IParser& parser);
    ~Deserializer() override;

    IDeserializer& operator&(ISerializable& object) override;
    IDeserializer& operator&(ISerializable*& object) override;
    IDeserializer& operator&(ISerializable const*& object) override;
    IParser* parser() const override;

    class LocalResolver;

private:
    ISerializable* readGraph();
    ISerializable* lookup(ObjectId id) const;

    int m_depth = 0;
    IParser* m_parser;
    Resolver m_ids;
};

} // namespace Serialize
