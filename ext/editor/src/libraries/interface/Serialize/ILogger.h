#pragma once

#include <iosfwd>

namespace Serialize {

class ISerializable;
class IFormatter;

// One-line text dump of record graphs. One shared logger per process remembers what it printed,
// so records dumped before appear as references.
class ILogger
{
public:
    virtual ~ILogger();
    virtual ILogger& operator&(ISerializable const& object) = 0;
    virtual ILogger& operator&(ISerializable const* object) = 0;
    virtual IFormatter* formatter() const = 0;

    static void hashDump(std::ostream& stream, ISerializable const* object);
    static void hashDump(std::ostream& stream, void const* pointer);
    // Prints the object's body again even when it was printed before.
    static void fullDump(std::ostream& stream, ISerializable const* object);
};

// Points the shared logging formatter at stream and returns the shared logger.
ILogger& GetLogger(std::ostream& stream);

void ProcessObjectBody(ILogger& logger, ISerializable const& object);

} // namespace Serialize
