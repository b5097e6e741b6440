#include "libTWCaptureSettings/CaptureKeyboardSettings.h"

#include <libApplication/ISettingsManager.h>

namespace Vorlix::Tarnwell {

CaptureKeyboardSettings::CaptureKeyboardSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    Detail::LoadAll(m_manager.get(), m_typeRecordKeystrokes);
}

CaptureKeyboardSettings::~CaptureKeyboardSettings() = default;

} // namespace Vorlix::Tarnwell
