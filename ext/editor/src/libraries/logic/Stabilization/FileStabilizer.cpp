#include "Stabilization/FileStabilizer.h"

namespace Stabilization {

char const* const TEMP_EXTENSION = "temp";

FileStabilizer::~FileStabilizer() = default;

} // namespace Stabilization
