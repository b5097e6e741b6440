#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVector>

namespace Vorlix::Util {

// Sets one property of a target to a value that depends on a time: inside a range [start, end) the
// range's value, outside every range the default value. Ranges are looked up in the order they were
// added; the first that holds the time wins. The switcher is a child of its target, so it lives as long
// as the target does.
class PropertyTimeSwitcher : public QObject
{
    Q_OBJECT

public:
    PropertyTimeSwitcher(QByteArray const& propertyName, QVariant const& defaultValue, QObject* target);
    ~PropertyTimeSwitcher() override;

    // Replaces every range by this one.
    void setRange(int start, int end, QVariant const& value);
    void addRange(int start, int end, QVariant const& value);

    // The value the property takes at a time.
    QVariant valueAt(int time) const;

public slots:
    // Writes the property when its value differs from the one for this time.
    void setCurrentTime(int time);

private:
    struct Range
    {
        int start;
        int end;
        QVariant value;
    };
    QPointer<QObject> m_target;
    QByteArray m_propertyName;
    QVariant m_defaultValue;
    QVector<Range> m_ranges;
};

} // namespace Vorlix::Util
