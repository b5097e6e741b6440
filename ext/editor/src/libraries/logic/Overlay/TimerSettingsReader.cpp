#include "TimerItem/TimerItem.h"

// The editor reads timer settings wherever it builds a timer, so the reader lives here and the
// overlay engine keeps only the writer.
bool TimerItem::Settings::parse(QString const& text)
{
    // "<!-- start-time:" up to the last "-->" of the text.
    QString const opening = QStringLiteral("<!-- start-time:");
    int const start = text.indexOf(opening);
    if (start < 0)
        return false;
    int const end = text.lastIndexOf(QLatin1String("-->"));
    if (end < start + opening.size())
        return false;
    QStringList parts = text.mid(start, end + 3 - start).split(QLatin1Char(';'), Qt::KeepEmptyParts);
    if (parts.size() < 4)
        return false;
    for (QString& part : parts) {
        int const colon = part.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            part.remove(0, colon + 1);
    }
    // A number that does not read is 0.
    startTime = parts[0].toInt();
    format = parts[1];
    backgroundColor = QColor::fromRgba(QRgb(quint32(parts[2].toLongLong())));
    reverse = parts[3].toInt() != 0;
    return true;
}
