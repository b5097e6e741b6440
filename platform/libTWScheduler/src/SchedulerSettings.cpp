#include "libTWScheduler/SchedulerSettings.h"

#include <libApplication/ISettingsManager.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Vorlix::Tarnwell {

namespace Detail {

std::vector<RecordTime> Codec<std::vector<RecordTime>>::Read(
    const App::ISettingsManager* manager, const std::string& key, const std::vector<RecordTime>& fallback)
{
    if (!manager || !manager->HasKey(key))
        return fallback;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(manager->GetString(key, "")));
    if (!document.isArray())
        return fallback;
    std::vector<RecordTime> records;
    for (const QJsonValue& item : document.array()) {
        const QJsonObject object = item.toObject();
        bool startOk = false;
        bool reservedOk = false;
        bool lengthOk = false;
        RecordTime record;
        record.start = object.value("start").toString().toLongLong(&startOk);
        record.reserved = object.value("reserved").toString().toLongLong(&reservedOk);
        record.length = object.value("length").toString().toLongLong(&lengthOk);
        // An entry that cannot be read whole is no plan at all: a made-up start would record at the wrong time.
        if (startOk && reservedOk && lengthOk)
            records.push_back(record);
    }
    return records;
}

void Codec<std::vector<RecordTime>>::Write(
    App::ISettingsManager* manager, const std::string& key, const std::vector<RecordTime>& value)
{
    if (!manager)
        return;
    QJsonArray array;
    for (const RecordTime& record : value) {
        // As text: a JSON number is a double and would round microseconds since the epoch.
        array.append(QJsonObject {
            {"start", QString::number(record.start)},
            {"reserved", QString::number(record.reserved)},
            {"length", QString::number(record.length)},
        });
    }
    manager->SetString(key, QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString());
}

} // namespace Detail

SchedulerSettings::SchedulerSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    m_schedulerEnabled.Load(m_manager.get());
    m_schedule.Load(m_manager.get());
    m_durationLimitEnabled.Load(m_manager.get());
    m_durationLimit.Load(m_manager.get());
}

SchedulerSettings::~SchedulerSettings() = default;

void SchedulerSettings::SetSchedulerEnabled(bool value)
{
    if (m_schedulerEnabled.Set(m_manager.get(), value))
        Core::EventPublisher<ICaptureSchedulerSettingsObserver>::m_eventHandlers.PerformForEachEventHandler(
            &ICaptureSchedulerSettingsObserver::OnSchedulerEnabledChanged, value);
}

void SchedulerSettings::SetSchedule(const std::vector<RecordTime>& value)
{
    if (m_schedule.Set(m_manager.get(), value))
        Core::EventPublisher<ICaptureSchedulerSettingsObserver>::m_eventHandlers.PerformForEachEventHandler(
            &ICaptureSchedulerSettingsObserver::OnScheduleTimeChanged, value);
}

void SchedulerSettings::SetDurationLimitEnabled(bool value)
{
    if (m_durationLimitEnabled.Set(m_manager.get(), value))
        Core::EventPublisher<ICaptureDurationLimitSettingsObserver>::m_eventHandlers.PerformForEachEventHandler(
            &ICaptureDurationLimitSettingsObserver::OnDurationLimitEnabledChanged, value);
}

void SchedulerSettings::SetDurationLimit(std::chrono::microseconds value)
{
    if (m_durationLimit.Set(m_manager.get(), value))
        Core::EventPublisher<ICaptureDurationLimitSettingsObserver>::m_eventHandlers.PerformForEachEventHandler(
            &ICaptureDurationLimitSettingsObserver::OnDurationLimitChanged, value);
}

} // namespace Vorlix::Tarnwell
