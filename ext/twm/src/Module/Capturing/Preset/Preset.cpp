#include "Module/Capturing/Preset/Preset.h"

#include "Module/Capturing/Preset/IPresetHandler.h"

#include <Capture/CaptureSettings.h>

namespace Vorlix::TW::Module::Capturing {

class Preset::Impl
{
public:
    explicit Impl(std::shared_ptr<IPresetHandler> const& handler)
        : handler(handler)
    { }

    std::weak_ptr<IPresetHandler> handler;
    Area area;
    Act act = Configure;
    bool silent = false;
    bool hidden = false;
    std::function<QRect()> staticRect;
    std::function<Tarnwell::CaptureSettings()> captureSettings;
    std::function<void(bool)> onActivate;
    std::function<bool()> availability;
};

Preset::Preset(
    std::string const& id, std::function<std::string()> const& name, std::shared_ptr<IPresetHandler> const& handler)
    : AbstractPreset(id, name)
    , m_impl(std::make_unique<Impl>(handler))
{ }

Preset::~Preset() = default;

std::string Preset::GetType() const
{
    return "Capture";
}

bool Preset::IsAvailable() const
{
    return m_impl->availability ? m_impl->availability() : true;
}

bool Preset::Activate() const
{
    bool result = false;
    if (auto const handler = m_impl->handler.lock())
        result = handler->Handle(*this);
    if (m_impl->onActivate)
        m_impl->onActivate(result);
    return result;
}

void Preset::SetArea(Area const& area)
{
    m_impl->area = area;
}

Preset::Area Preset::GetArea() const
{
    Area area = m_impl->area;
    if (m_impl->staticRect) {
        QRect const rect = m_impl->staticRect();
        if (rect.isValid())
            area.rect = rect;
    }
    return area;
}

void Preset::SetAct(Act const& act)
{
    m_impl->act = act;
}

Preset::Act Preset::GetAct() const
{
    return m_impl->act;
}

void Preset::SetSilent(bool silent)
{
    m_impl->silent = silent;
}

bool Preset::IsSilent() const
{
    return m_impl->silent;
}

void Preset::SetHidden(bool hidden)
{
    m_impl->hidden = hidden;
}

bool Preset::IsHidden() const
{
    return m_impl->hidden;
}

void Preset::SetStaticRectGetter(std::function<QRect()> const& getter)
{
    m_impl->staticRect = getter;
}

void Preset::SetCaptureSettingsGetter(std::function<Tarnwell::CaptureSettings()> const& getter)
{
    m_impl->captureSettings = getter;
}

void Preset::SetOnActivateCallback(std::function<void(bool)> const& callback)
{
    m_impl->onActivate = callback;
}

void Preset::SetIsAvailableChecker(std::function<bool()> const& checker)
{
    m_impl->availability = checker;
}

Tarnwell::CaptureSettings Preset::GetCaptureSettings() const
{
    return m_impl->captureSettings ? m_impl->captureSettings() : Tarnwell::CaptureSettings();
}

void Preset::NotifyPresetChanged() const
{
    NotifyChanged();
}

} // namespace Vorlix::TW::Module::Capturing
