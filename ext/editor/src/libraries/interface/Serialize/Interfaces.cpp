#include "Serialize/IContentExtractor.h"
#include "Serialize/IContentReceiver.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/IFormatter.h"
#include "Serialize/ILogger.h"
#include "Serialize/IParser.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ISerializer.h"

namespace Serialize {

// Out-of-line destructors keep one vtable per interface in this library.
IFormatter::~IFormatter() = default;
IParser::~IParser() = default;
ISerializer::~ISerializer() = default;
IDeserializer::~IDeserializer() = default;
ILogger::~ILogger() = default;
IContentReceiver::~IContentReceiver() = default;
IContentExtractor::~IContentExtractor() = default;

void ProcessObjectBody(ISerializer& serializer, ISerializable const& object)
{
    object.Serialize(serializer);
}

void ProcessObjectBody(ILogger& logger, ISerializable const& object)
{
    object.Logging(logger);
}

} // namespace Serialize
