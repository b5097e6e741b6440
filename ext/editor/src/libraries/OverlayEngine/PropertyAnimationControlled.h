#pragma once

#include <QByteArray>
#include <QPropertyAnimation>
#include <QVariant>

// A property animation that writes its property only while paused, the state in which a time line
// wrapper seeks it; run by a clock or stopped it leaves the target alone. It remembers the property's
// value at construction to put it back.
class PropertyAnimationControlled : public QPropertyAnimation
{
    Q_OBJECT
public:
    PropertyAnimationControlled(QObject* target, QByteArray const& propertyName, QObject* parent = nullptr);
    ~PropertyAnimationControlled() override;

    void restoreTargetDefaultValue();

protected:
    void updateCurrentValue(QVariant const& value) override;

private:
    QVariant m_defaultValue;
};
