#include "Bundle/EntryName.h"

#include <QStringList>

namespace Bundle {

namespace {
int const kMaxEntryNameLength = 4096;
}

bool IsSafeEntryName(QString const& name)
{
    if (name.isEmpty() || name.size() > kMaxEntryNameLength || name.contains(QChar(0)))
        return false;
    QString normalized = name;
    normalized.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (normalized.startsWith(QLatin1Char('/')))
        return false;
    if (normalized.size() >= 2 && normalized.at(1) == QLatin1Char(':'))
        return false;
    for (QString const& part : normalized.split(QLatin1Char('/'))) {
        if (part == QLatin1String(".."))
            return false;
    }
    return true;
}

} // namespace Bundle
