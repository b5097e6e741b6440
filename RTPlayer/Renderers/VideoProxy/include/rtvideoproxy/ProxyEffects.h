#pragma once

#include <libSettings/Settings.h>
#include <mediahub/IEffect.h>

namespace Vorlix::Proc {

// A resize that also converts the pixel format. Created by the effect factory under EXTENDED_CLASS_ID
// and configured with a SettingsResizer for the output size.
class IResizeComplex : public virtual IEffectVideo
{
public:
    static constexpr unsigned EXTENDED_CLASS_ID = 0x01F1;

    virtual void SetOutputPixelFormat(int pixelFormat) = 0;

protected:
    ~IResizeComplex() override = default;
};

// Draws one picture onto another at (x, y) with an opacity of 0 to 255 and a blend mode (0: normal).
class SettingsEffectImageBlender : public SettingsBase<SettingsEffectImageBlender, 0x01F0>
{
public:
    SettingsEffectImageBlender() = default;
    SettingsEffectImageBlender(int x, int y, int opacity, int mode)
        : x(x)
        , y(y)
        , opacity(opacity)
        , mode(mode)
    { }

    int x = 0;
    int y = 0;
    int opacity = 255;
    int mode = 0;
};

// The effect created for SettingsEffectImageBlender::CLASS_ID.
class IEffectImageBlender : public virtual IEffectVideo
{
public:
    // Draws `source` onto `target` where the settings say; parts outside `target` are cut off.
    virtual void Blend(const RefPtr<IDataVideo>& source, RefPtr<IDataVideo>& target) = 0;

protected:
    ~IEffectImageBlender() override = default;
};

} // namespace Vorlix::Proc
