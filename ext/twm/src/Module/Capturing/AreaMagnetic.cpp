#include "Module/Capturing/AreaMagnetic.h"

#include "Module/Capturing/AreaMagneticPlacement.h"
#include "Service/AreaSelector/ISelector.h"
#include "Service/DesktopCanvas/ScreenLayout.h"

#include <libApplication/SettingsWrapper.h>
#include <libTWUtilCommon/WindowGeometry.h>
#include <libVQtUtil/WidgetTweaks.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace Vorlix::TW::Module::Capturing {

using Service::AreaSelector::Area;
using Service::AreaSelector::ISelector;
using Service::AreaSelector::ISelectorObserver;

const char* const AreaMagnetic::AREA_MAGNETIC_SETTINGS_KEY = "is_video_panel_magnetized";

namespace {
// How near the area the panel must be to follow it.
constexpr int CHECK_DISTANCE = 40;
// How long a new window's decoration is waited for: 40 checks of 25 ms.
constexpr int FRAME_CHECKS = 40;
constexpr int FRAME_CHECK_INTERVAL_MS = 25;
} // namespace

class AreaMagnetic::Impl : public QObject, public ISelectorObserver
{
public:
    Impl(QWidget* panel, std::shared_ptr<App::ISettingsManager> const& settings)
        : m_panel(panel)
        , m_setting(settings, AREA_MAGNETIC_SETTINGS_KEY, true)
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(this);
        m_frameTimer.setInterval(FRAME_CHECK_INTERVAL_MS);
        connect(&m_frameTimer, &QTimer::timeout, this, [this] { CheckFrame(); });
    }

    ~Impl() override
    {
        // Without the selector there is no area to judge against: the stored value stays.
        if (m_panel && !m_selector.expired())
        {
            bool const attached = IsMagneticEnabled();
            if (attached != m_setting.Get())
                m_setting.Set(attached);
        }
        Detach();
    }

    void SetAreaSelector(std::shared_ptr<ISelector> const& selector)
    {
        Detach();
        m_selector = selector;
        if (selector)
            selector->RegisterEventHandler(static_cast<ISelectorObserver*>(this));
    }

    void Update()
    {
        m_pending = true;
        auto const selector = m_selector.lock();
        if (selector && m_panel)
            MoveWidgetToArea(selector->GetSelectedArea().rect);
    }

    bool m_respectPrevious = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QEvent::Type const type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) && m_panel
            && m_panel->isVisible() && !m_selector.expired())
            m_latch = type == QEvent::MouseButtonPress && IsMagneticEnabled();
        return QObject::eventFilter(watched, event);
    }

private:
    void OnSelectedAreaChanged(Area const& area) override
    {
        if (!m_panel)
            return;
        if (!m_latch && !IsMagneticEnabled(area.rect) && !m_pending)
            return;
        m_pending = false;
        MoveWidgetToArea(area.rect);
    }

    void OnTemporaryAreaChanged(Area const& area) override
    {
        if (!m_panel || !m_panel->isVisible())
            return;
        if (!m_latch)
        {
            m_latch = IsMagneticEnabled(area.rect);
            if (!m_latch && !m_pending)
                return;
        }
        m_pending = false;
        MoveWidgetToArea(area.rect);
    }

    QRect GetRectForCheckOnMagentic() const
    {
        return Util::GetGlobalWidgetRect(*m_panel).adjusted(
            -CHECK_DISTANCE, -CHECK_DISTANCE, CHECK_DISTANCE, CHECK_DISTANCE);
    }

    // Near the area, or still standing where it was last placed.
    bool IsMagneticEnabled(QRect const& area) const
    {
        return GetRectForCheckOnMagentic().intersects(area)
            || (m_respectPrevious && m_previous && m_panel->pos() == *m_previous);
    }

    bool IsMagneticEnabled() const
    {
        auto const selector = m_selector.lock();
        return selector && GetRectForCheckOnMagentic().intersects(selector->GetSelectedArea().rect);
    }

    void MoveWidgetToArea(QRect const& area)
    {
        // Both ask the window system, and a new window's decoration may arrive between the questions: the two
        // are taken again when the frame changed meanwhile.
        QRect frame = Tarnwell::GetWindowFrameGeometry(m_panel);
        QRect extended = Tarnwell::GetExtendedWindowFrameGeometry(m_panel);
        if (QRect const again = Tarnwell::GetWindowFrameGeometry(m_panel); again != frame) {
            frame = again;
            extended = Tarnwell::GetExtendedWindowFrameGeometry(m_panel);
        }
        auto const layout = Service::DesktopCanvas::Detail::CurrentScreenLayout();
        QPoint const target = Detail::PanelTarget(layout.screens, layout.primary, extended, frame, area);
        // The target is the frame's; the window itself goes by the frame as the window system reports it, which
        // Qt may not know yet (its move() would then place the window, not the frame).
        QRect const window = m_panel->geometry();
        m_panel->setGeometry(QRect(target + (window.topLeft() - frame.topLeft()), window.size()));
        m_previous = m_panel->pos();
        // A window just shown gets its title bar from the window manager a moment later; placed without it,
        // the bar would cover the edge of the area. Place it again once the frame is known.
        m_undecoratedArea.reset();
        if (m_panel->isVisible() && frame.size() == m_panel->geometry().size()) {
            m_undecoratedArea = area;
            m_undecoratedPlace = m_panel->geometry().topLeft();
            m_frameChecks = 0;
            m_frameTimer.start();
        }
    }

    void CheckFrame()
    {
        if (!m_panel || !m_undecoratedArea || !m_panel->isVisible()
            || m_panel->geometry().topLeft() != m_undecoratedPlace) {
            m_frameTimer.stop();
            return;
        }
        if (Tarnwell::GetWindowFrameGeometry(m_panel).size() != m_panel->geometry().size()) {
            m_frameTimer.stop();
            MoveWidgetToArea(*m_undecoratedArea);
            m_undecoratedArea.reset();
        } else if (++m_frameChecks >= FRAME_CHECKS) {
            m_frameTimer.stop();
        }
    }

    void Detach()
    {
        if (auto const old = m_selector.lock())
            old->UnregisterEventHandler(static_cast<ISelectorObserver*>(this));
        m_selector.reset();
    }

    QPointer<QWidget> m_panel;
    App::SettingsWrapper<bool> m_setting;
    std::weak_ptr<ISelector> m_selector;
    bool m_latch = false;
    // Empty until the first placement, so a panel that merely starts at (0, 0) does not count as placed.
    std::optional<QPoint> m_previous;
    bool m_pending = false;
    // The area of a placement made before the window manager framed the panel.
    std::optional<QRect> m_undecoratedArea;
    // Where the window itself (not its frame) stood then; a user's move ends the wait.
    QPoint m_undecoratedPlace;
    QTimer m_frameTimer;
    int m_frameChecks = 0;
};

AreaMagnetic::AreaMagnetic(QWidget* panel, std::shared_ptr<App::ISettingsManager> const& settings)
    : m_impl(std::make_unique<Impl>(panel, settings))
{ }

AreaMagnetic::AreaMagnetic(QWidget* panel, std::shared_ptr<App::ISettingsManager> const& settings,
    std::shared_ptr<ISelector> const& selector)
    : AreaMagnetic(panel, settings)
{
    SetAreaSelector(selector);
}

AreaMagnetic::~AreaMagnetic() = default;

void AreaMagnetic::SetAreaSelector(std::shared_ptr<ISelector> const& selector)
{
    m_impl->SetAreaSelector(selector);
}

void AreaMagnetic::Update()
{
    m_impl->Update();
}

bool AreaMagnetic::IsRespectPreviousPosition() const
{
    return m_impl->m_respectPrevious;
}

void AreaMagnetic::SetRespectPreviousPosition(bool respect)
{
    m_impl->m_respectPrevious = respect;
}

} // namespace Vorlix::TW::Module::Capturing
