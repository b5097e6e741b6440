#pragma once

#include <QString>

namespace Bundle {

enum class ReplaceResult { Replaced, CannotMoveAside, CannotMoveIn };

// Puts the complete folder `staged` at `target`, a sibling in the same parent. What lies at the target
// is first moved aside under a hidden name, put back if the new folder cannot take its place, and
// removed (never followed, if a link) once it has. Each move is one rename(2), so the target never
// holds half of either.
ReplaceResult ReplaceFolder(QString const& staged, QString const& target);

// Whether a file name is one that ReplaceFolder moves a replaced target aside under.
bool isSetAsideName(QString const& name);

} // namespace Bundle
