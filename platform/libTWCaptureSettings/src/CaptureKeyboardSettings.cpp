#include "libTWCaptureSettings/CaptureKeyboardSettings.h"

#include <libApplication/ISettingsManager.h>

namespace Vorlix::Tarnwell {

CaptureKeyboardSettings::CaptureKeyboardSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    m_typeRecordKeystrokes.Load(m_manager.get());
}

CaptureKeyboardSettings::~CaptureKeyboardSettings() = default;

TypeRecordKeystrokes CaptureKeyboardSettings::GetTypeRecordKeystrokes() const
{
    return m_typeRecordKeystrokes.Get();
}

void CaptureKeyboardSettings::SetTypeRecordKeystrokes(TypeRecordKeystrokes value)
{
    if (m_typeRecordKeystrokes.Set(m_manager.get(), value)) {
        m_eventHandlers.PerformForEachEventHandler(&ICaptureKeyboardSettingsObserver::OnRecordKeystrokeTypeChanged, value);
        emit TypeRecordKeystrokesChanged(value);
    }
}

} // namespace Vorlix::Tarnwell
