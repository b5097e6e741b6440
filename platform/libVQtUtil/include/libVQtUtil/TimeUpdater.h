#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QTextDocument;

namespace Vorlix::Util {

// Writes a running clock into a text document. Its "currentTime" is a scene time between the range's
// start and end; the clock shows the start time plus the time elapsed since the range's start, or, in
// reverse, plus the time left until the range's end (a count-down from startTime + (end - start) to
// startTime). The text keeps the character format of the document's first character.
//
// Format: "h" hours (not wrapped at 24), "m" minutes, "s" seconds, "z" milliseconds; doubled ("hh",
// "mm", "ss") they take two digits, "zzz" three; text in single quotes ('') is written as it is, two
// single quotes give one; every other character is written as it is. A negative clock is written with
// a leading "-".
//
// The updater becomes a child of the document (unless it is given another parent later), so it lives as
// long as the document.
class TimeUpdater : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int currentTime READ currentTime WRITE setCurrentTime)

public:
    TimeUpdater(int startTime, int start, int end, QString const& format, QTextDocument* document, bool reverse);
    ~TimeUpdater() override;

    int currentTime() const;
    void setCurrentTime(int time);

    // The clock value in milliseconds at a scene time.
    int clockAt(int time) const;
    // The text for a clock value.
    static QString formatClock(int clockMs, QString const& format);

private:
    int m_startTime;
    int m_start;
    int m_end;
    QString m_format;
    QPointer<QTextDocument> m_document;
    bool m_reverse;
    int m_currentTime;
    QString m_shown;
};

} // namespace Vorlix::Util
