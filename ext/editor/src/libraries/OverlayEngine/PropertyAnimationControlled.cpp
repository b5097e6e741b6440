#include "PropertyAnimationControlled.h"

PropertyAnimationControlled::PropertyAnimationControlled(
    QObject* target, QByteArray const& propertyName, QObject* parent)
    : QPropertyAnimation(target, propertyName, parent)
    , m_defaultValue(target ? target->property(propertyName.constData()) : QVariant())
{ }

PropertyAnimationControlled::~PropertyAnimationControlled() = default;

void PropertyAnimationControlled::restoreTargetDefaultValue()
{
    if (QObject* target = targetObject())
        target->setProperty(propertyName().constData(), m_defaultValue);
}

void PropertyAnimationControlled::updateCurrentValue(QVariant const& value)
{
    if (state() == QAbstractAnimation::Paused)
        QPropertyAnimation::updateCurrentValue(value);
}
