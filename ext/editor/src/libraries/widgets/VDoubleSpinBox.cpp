#include "VDoubleSpinBox.h"

#include <QWheelEvent>

#include <cmath>

VDoubleSpinBox::VDoubleSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{ }

QString VDoubleSpinBox::pureText(const QString& text) const
{
    QString pure = text;
    if (!suffix().isEmpty())
        pure.remove(suffix(), Qt::CaseSensitive);
    if (!prefix().isEmpty())
        pure.remove(prefix(), Qt::CaseSensitive);
    return pure;
}

QValidator::State VDoubleSpinBox::validate(QString& text, int& position) const
{
    const QValidator::State state = QDoubleSpinBox::validate(text, position);
    if (state != QValidator::Acceptable || !m_fixupWithStep)
        return state;

    const double scale = std::pow(10.0, decimals());
    // Rounded, not truncated: 1.15 * 100 is 114.99999999999999 in binary.
    const qint64 units = qRound64(valueFromText(pureText(text)) * scale);
    const qint64 stepUnits = qRound64(scale * singleStep());
    // A step finer than the last decimal divides every value that can be typed.
    if (stepUnits == 0)
        return QValidator::Acceptable;
    return units % stepUnits == 0 ? QValidator::Acceptable : QValidator::Invalid;
}

void VDoubleSpinBox::wheelEvent(QWheelEvent* event)
{
    if (!m_editableInFocus || hasFocus())
        QDoubleSpinBox::wheelEvent(event);
    else
        event->ignore();
}
