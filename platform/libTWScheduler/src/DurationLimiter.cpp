#include "libTWScheduler/DurationLimiter.h"

#include "TimeArithmetic.h"

#include <libTWScheduler/ICaptureSchedulerSettings.h>

#include <corebase/NotNull.h>
#include <timekit/SystemClock.h>

#include <QTimer>

namespace Vorlix::Tarnwell {

class DurationLimiter::Impl : public ICaptureDurationLimitSettingsObserver
{
public:
    Impl(DurationLimiter& owner, std::shared_ptr<ICaptureDurationLimitSettings> settings,
        std::shared_ptr<Time::ISystemClock> clock, std::chrono::milliseconds longestWait)
        : m_owner(owner)
        , m_settings(std::move(settings))
        , m_clock(std::move(clock))
        , m_longestWait(longestWait)
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Evaluate(); });
        m_settings->RegisterEventHandler(this);
    }

    ~Impl() override { m_settings->UnregisterEventHandler(this); }

    // Looked at on the next turn of the event loop: the stop is never announced from inside a settings
    // setter or from inside Start().
    void OnDurationLimitEnabledChanged(bool) override { LookSoon(); }
    void OnDurationLimitChanged(std::chrono::microseconds) override { LookSoon(); }

    void LookSoon() { m_timer.start(0); }

    void Evaluate()
    {
        const std::int64_t limit = m_settings->GetDurationLimit().count();
        // A limit of nothing would end every recording the moment it begins: it counts as no limit.
        if (!m_running || !m_settings->IsDurationLimitEnabled() || limit <= 0) {
            m_timer.stop();
            return;
        }
        const std::int64_t remaining = Detail::SaturatingSub(Detail::SaturatingAdd(m_startUs, limit), NowUs());
        if (remaining > 0) {
            m_timer.start(Detail::WaitMs(remaining, m_longestWait));
            return;
        }
        m_timer.stop();
        m_running = false;
        m_owner.m_eventHandlers.PerformForEachEventHandler(&IDurationLimiterObserver::OnCaptureStopByUserLimit);
    }

    std::int64_t NowUs() const { return m_clock->Now().time_since_epoch().count(); }

    DurationLimiter& m_owner;
    NotNull<std::shared_ptr<ICaptureDurationLimitSettings>> m_settings;
    NotNull<std::shared_ptr<Time::ISystemClock>> m_clock;
    std::chrono::milliseconds const m_longestWait;
    QTimer m_timer;
    bool m_running = false;
    std::int64_t m_startUs = 0;
};

DurationLimiter::DurationLimiter(std::shared_ptr<ICaptureDurationLimitSettings> settings,
    std::shared_ptr<Time::ISystemClock> clock, std::chrono::milliseconds longestWait)
    : m_impl(std::make_unique<Impl>(*this, std::move(settings), std::move(clock), longestWait))
{ }

DurationLimiter::~DurationLimiter() = default;

void DurationLimiter::Start()
{
    m_impl->m_running = true;
    m_impl->m_startUs = m_impl->NowUs();
    m_impl->LookSoon();
}

void DurationLimiter::Stop()
{
    m_impl->m_running = false;
    m_impl->m_timer.stop();
}

bool DurationLimiter::IsRunning() const
{
    return m_impl->m_running;
}

} // namespace Vorlix::Tarnwell
