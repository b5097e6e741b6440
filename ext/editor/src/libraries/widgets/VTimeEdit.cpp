#include "VTimeEdit.h"

#include "DisplayFormat.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace {

const int kLastMsecOfDay = 24 * 3600 * 1000 - 1;

} // namespace

struct VTimeEdit::Impl
{
    QString styleTag;
    QStringList displayFormatList;
    int msecStep = 1;
};

VTimeEdit::VTimeEdit(QWidget* parent)
    : QTimeEdit(parent)
    , d(std::make_unique<Impl>())
{
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &VTimeEdit::updateStyle);
    // Keeps both step directions enabled; stepBy itself never wraps.
    setWrapping(true);
    setFocusPolicy(Qt::StrongFocus);
}

VTimeEdit::~VTimeEdit() = default;

int VTimeEdit::msecStep() const
{
    return d->msecStep;
}
void VTimeEdit::setMSecStep(int step)
{
    d->msecStep = step;
}
QString VTimeEdit::styleTag() const
{
    return d->styleTag;
}
QStringList VTimeEdit::displayFormatList() const
{
    return d->displayFormatList;
}

void VTimeEdit::setStyleTag(const QString& tag)
{
    d->styleTag = tag;
    updateStyle();
}

void VTimeEdit::setDisplayFormatList(const QStringList& formats)
{
    d->displayFormatList = formats;
    updateStyle();
}

void VTimeEdit::setBoundedTime(const QTime& time)
{
    QTime bounded = time;
    if (!bounded.isValid() || bounded < minimumTime())
        bounded = minimumTime();
    if (bounded > maximumTime())
        bounded = maximumTime();
    QTimeEdit::setTime(bounded);
}

void VTimeEdit::setTime(const QTime& time)
{
    setBoundedTime(time);
    updateStyle();
}

void VTimeEdit::setMaximumTime(const QTime& time)
{
    QTimeEdit::setMaximumTime(time);
}

void VTimeEdit::updateStyle()
{
    QLineEdit* edit = lineEdit();
    if (!d->displayFormatList.isEmpty()) {
        const bool useMaximum = hasFocus() || property("forceMaxtimeFormat").toBool();
        const QString format = DisplayFormat::choose(useMaximum ? maximumTime() : time(), d->displayFormatList);
        if (!format.isEmpty() && format != displayFormat()) {
            // Keep the cursor at the same distance from the end of the text.
            const int position = edit->cursorPosition();
            const int oldLength = edit->text().length();
            setDisplayFormat(format);
            edit->setCursorPosition(position + edit->text().length() - oldLength);
        }
    }
    if (d->styleTag == QLatin1String("shrinkWidth"))
        setFixedWidth(fontMetrics().horizontalAdvance(edit->text()) + 4);
}

void VTimeEdit::stepBy(int steps)
{
    qint64 step = 0;
    switch (currentSection()) {
    case QDateTimeEdit::MSecSection:
        step = d->msecStep;
        break;
    case QDateTimeEdit::SecondSection:
        step = 1000;
        break;
    case QDateTimeEdit::MinuteSection:
        step = 60000;
        break;
    case QDateTimeEdit::HourSection:
        step = 3600000;
        break;
    default:
        break;
    }
    // Steps stop at the ends of the day instead of wrapping around midnight.
    const qint64 target = qint64(time().msecsSinceStartOfDay()) + qint64(steps) * step;
    const int clamped = int(qBound<qint64>(0, target, kLastMsecOfDay));
    setTime(QTime::fromMSecsSinceStartOfDay(clamped));
}

void VTimeEdit::keyPressEvent(QKeyEvent* event)
{
    QLineEdit* edit = lineEdit();
    const int position = edit->cursorPosition();
    const QString before = edit->text();
    QTimeEdit::keyPressEvent(event);
    const QString after = edit->text();

    if (after.length() < before.length()) {
        // A deletion: put zeros where the digits went so that the others keep their places.
        const int removed = before.length() - after.length();
        int index = 0;
        while (index < after.length() && after.at(index) == before.at(index))
            ++index;
        QString padded = after;
        padded.insert(index, QString(removed, QLatin1Char('0')));
        setTime(QTime::fromString(padded, displayFormat())); // unreadable text gives the minimum time
        edit->setCursorPosition(index);
        return;
    }
    if (after != before)
        return;

    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        if (position >= before.length())
            return;
        if (before.at(position).isDigit()) {
            QString typed = before;
            typed[position] = QLatin1Char(char('0' + (key - Qt::Key_0)));
            const QTime parsed = QTime::fromString(typed, displayFormat());
            if (!parsed.isValid()) {
                edit->setCursorPosition(position);
                return;
            }
            setTime(parsed);
        }
        const QString text = edit->text();
        int next = position + 1;
        while (next < text.length() && !text.at(next).isDigit())
            ++next;
        edit->deselect();
        edit->setCursorPosition(std::min(next, int(text.length())));
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        edit->deselect();
        clearFocus();
        emit EnterPressed();
    }
}

void VTimeEdit::focusInEvent(QFocusEvent* event)
{
    setFocusPolicy(Qt::WheelFocus);
    QTimeEdit::focusInEvent(event);
    updateStyle();
}

void VTimeEdit::focusOutEvent(QFocusEvent* event)
{
    setFocusPolicy(Qt::StrongFocus);
    QTimeEdit::focusOutEvent(event);
    updateStyle();
}

void VTimeEdit::wheelEvent(QWheelEvent* event)
{
    // Scrolling a form must never change a field that has no focus.
    if (focusPolicy() != Qt::StrongFocus)
        QTimeEdit::wheelEvent(event);
    else
        event->ignore();
}

void VTimeEdit::showEvent(QShowEvent* event)
{
    updateStyle();
    QTimeEdit::showEvent(event);
}
