#pragma once

#include <memory>

namespace Bundle {

class DescriptionParseRules;
class IContentWriter;

// Builds the descriptor naming the manifest and the version, and adds it under the descriptor name.
// Failures of the writer propagate.
void WriteVersionsFile(int version, std::shared_ptr<IContentWriter> const& writer, DescriptionParseRules const& rules);

} // namespace Bundle
