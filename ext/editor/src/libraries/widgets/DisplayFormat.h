#pragma once

#include <QString>
#include <QStringList>
#include <QTime>

namespace DisplayFormat {

// The first format of the list that loses the least of `time` in a round trip through text.
// Returns an empty string when no format of the list can be read back.
QString choose(const QTime& time, const QStringList& formats);

} // namespace DisplayFormat
