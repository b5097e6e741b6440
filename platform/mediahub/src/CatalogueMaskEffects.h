#pragma once

#include <libSettings/SettingsMask.h>

#include "mediahub/IEffect.h"

namespace Vorlix::Proc {

// Conceals areas of premultiplied BGRA pictures, or singles them out, as SettingsEffectMask says;
// the pictures keep their alpha. The same frame gives the same picture at any time.
class MaskEffect final : public RefCountImpl<IEffectVideo>
{
public:
    unsigned GetClassId() const override { return SettingsEffectMask::CLASS_ID; }
    void SetSettings(const Settings& settings) override;
    void Process(RefPtr<IDataVideo>& frame) override;

private:
    SettingsEffectMask m_settings;
};

} // namespace Vorlix::Proc
