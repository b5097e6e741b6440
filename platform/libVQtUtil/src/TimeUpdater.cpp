#include "libVQtUtil/TimeUpdater.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdint>

namespace Vorlix::Util {

TimeUpdater::TimeUpdater(
    int startTime, int start, int end, QString const& format, QTextDocument* document, bool reverse)
    : QObject(document)
    , m_startTime(startTime)
    , m_start(start)
    , m_end(end)
    , m_format(format)
    , m_document(document)
    , m_reverse(reverse)
    , m_currentTime(start)
{ }

TimeUpdater::~TimeUpdater() = default;

int TimeUpdater::currentTime() const
{
    return m_currentTime;
}

int TimeUpdater::clockAt(int time) const
{
    std::int64_t const clamped = std::clamp<std::int64_t>(time, m_start, std::max(m_start, m_end));
    std::int64_t const clock = m_reverse ? std::int64_t(m_startTime) + (std::max(m_start, m_end) - clamped)
                                         : std::int64_t(m_startTime) + (clamped - m_start);
    return int(std::clamp<std::int64_t>(clock, INT32_MIN + 1, INT32_MAX));
}

void TimeUpdater::setCurrentTime(int time)
{
    m_currentTime = time;
    if (!m_document)
        return;
    QString const text = formatClock(clockAt(time), m_format);
    if (text == m_shown && m_document->toPlainText() == text)
        return;
    m_shown = text;

    QTextCursor cursor(m_document);
    cursor.movePosition(QTextCursor::NextCharacter);
    QTextCharFormat const format = cursor.charFormat();
    // Rewritten every frame: no undo steps are kept for it.
    bool const undo = m_document->isUndoRedoEnabled();
    m_document->setUndoRedoEnabled(false);
    cursor.select(QTextCursor::Document);
    cursor.insertText(text, format);
    m_document->setUndoRedoEnabled(undo);
}

QString TimeUpdater::formatClock(int clockMs, QString const& format)
{
    std::int64_t const absolute = clockMs < 0 ? -std::int64_t(clockMs) : std::int64_t(clockMs);
    bool const hasHours = format.contains(QLatin1Char('h'));
    bool const hasMinutes = format.contains(QLatin1Char('m'));
    // The largest unit the format shows takes what does not fit into the smaller ones.
    std::int64_t const milliseconds = absolute % 1000;
    std::int64_t seconds = absolute / 1000;
    std::int64_t minutes = 0;
    std::int64_t hours = 0;
    if (hasMinutes || hasHours) {
        minutes = seconds / 60;
        seconds %= 60;
    }
    if (hasHours) {
        hours = minutes / 60;
        minutes %= 60;
    }

    QString out;
    if (clockMs < 0)
        out += QLatin1Char('-');
    int i = 0;
    int const n = format.size();
    while (i < n) {
        QChar const c = format.at(i);
        if (c == QLatin1Char('\'')) {
            if (i + 1 < n && format.at(i + 1) == QLatin1Char('\'')) {
                out += c;
                i += 2;
                continue;
            }
            int const close = format.indexOf(QLatin1Char('\''), i + 1);
            int const stop = close < 0 ? n : close;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        std::int64_t value = -1;
        if (c == QLatin1Char('h'))
            value = hours;
        else if (c == QLatin1Char('m'))
            value = minutes;
        else if (c == QLatin1Char('s'))
            value = seconds;
        else if (c == QLatin1Char('z'))
            value = milliseconds;
        if (value < 0) {
            out += c;
            ++i;
            continue;
        }
        int run = 1;
        while (i + run < n && format.at(i + run) == c)
            ++run;
        out += QString::number(value).rightJustified(run, QLatin1Char('0'));
        i += run;
    }
    return out;
}

} // namespace Vorlix::Util
