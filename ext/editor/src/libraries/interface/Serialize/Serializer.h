#pragma once

#include "Serialize/Resolver.h"

namespace Serialize {

class IFormatter;

// Archive writer (Visitor = ISerializer) and text-log walker (Visitor = ILogger). A top-level
// write lists the graph first, then writes every record held by pointer as a top-level body and
// ends with a reference to the root. Several top-level writes on one writer share what was
// written: a record written earlier is only referenced later.
template <class Visitor> class Serializer : public Visitor
{
public:
    explicit Serializer(IFormatter& formatter);

    Visitor& operator&(ISerializable const& object) override;
    Visitor& operator&(ISerializable const* object) override;
    IFormatter* formatter() const override;

    // Makes the writer forget object and what it holds by value, so that its body is written
    // in full again.
    void Forget(ISerializable const* object);

private:
    void writeTopLevel(ISerializable const* root);

    int m_depth = 0;
    bool m_inBody = false;
    Resolver m_written;
    Resolver m_visited;
    IFormatter* m_formatter;
};

} // namespace Serialize
