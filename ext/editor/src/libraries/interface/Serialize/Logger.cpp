#include "Serialize/FormatterLog.h"
#include "Serialize/ILogger.h"
#include "Serialize/Serializer.h"

namespace Serialize {

namespace {
struct SharedLogger
{
    FormatterLog formatter;
    Serializer<ILogger> logger {formatter};
};

SharedLogger& shared()
{
    static SharedLogger instance;
    return instance;
}
} // namespace

ILogger& GetLogger(std::ostream& stream)
{
    SharedLogger& logger = shared();
    logger.formatter.setStream(stream);
    return logger.logger;
}

void ILogger::hashDump(std::ostream& stream, ISerializable const* object)
{
    GetLogger(stream) & object;
}

void ILogger::hashDump(std::ostream& stream, void const* pointer)
{
    GetLogger(stream).formatter()->write(pointer);
}

void ILogger::fullDump(std::ostream& stream, ISerializable const* object)
{
    GetLogger(stream);
    shared().logger.Forget(object);
    shared().logger.operator&(object);
}

} // namespace Serialize
