#include "libVQtUtil/PropertyTimeSwitcher.h"

namespace Vorlix::Util {

PropertyTimeSwitcher::PropertyTimeSwitcher(
    QByteArray const& propertyName, QVariant const& defaultValue, QObject* target)
    : QObject(target)
    , m_target(target)
    , m_propertyName(propertyName)
    , m_defaultValue(defaultValue)
{ }

PropertyTimeSwitcher::~PropertyTimeSwitcher() = default;

void PropertyTimeSwitcher::setRange(int start, int end, QVariant const& value)
{
    m_ranges.clear();
    addRange(start, end, value);
}

void PropertyTimeSwitcher::addRange(int start, int end, QVariant const& value)
{
    m_ranges.push_back(Range {start, end, value});
}

QVariant PropertyTimeSwitcher::valueAt(int time) const
{
    for (Range const& range : m_ranges) {
        if (range.start <= time && time < range.end)
            return range.value;
    }
    return m_defaultValue;
}

void PropertyTimeSwitcher::setCurrentTime(int time)
{
    if (!m_target)
        return;
    QVariant const value = valueAt(time);
    if (m_target->property(m_propertyName.constData()) != value)
        m_target->setProperty(m_propertyName.constData(), value);
}

} // namespace Vorlix::Util
