#include "Bundle/IContentReader.h"
#include "Bundle/IContentWriter.h"

namespace Bundle {

IContentReader::~IContentReader() = default;
IContentWriter::~IContentWriter() = default;

} // namespace Bundle
