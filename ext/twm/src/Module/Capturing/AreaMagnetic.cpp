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
        QRect const extended = Tarnwell::GetExtendedWindowFrameGeometry(m_panel);
        QRect const frame = Tarnwell::GetWindowFrameGeometry(m_panel);
        auto const layout = Service::DesktopCanvas::Detail::CurrentScreenLayout();
        m_panel->move(Detail::PanelTarget(layout.screens, layout.primary, extended, frame, area));
        m_previous = m_panel->pos();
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
