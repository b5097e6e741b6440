#pragma once

#include <cstddef>
#include <cstdint>

#include <libSettings/SettingsEffects.h>

#include "EffectFrames.h"
#include "mediahub/IEffect.h"

// The catalogue's effects written in plain code, on premultiplied BGRA pictures.
namespace Vorlix::Proc::PlainEffects {

// A picture read by an effect.
struct Picture
{
    const std::uint8_t* data = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;

    const std::uint8_t* at(int x, int y) const { return data + y * stride + x * 4; }
};

// The picture an effect writes; every pixel must be written.
struct Canvas
{
    std::uint8_t* data = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;

    std::uint8_t* at(int x, int y) const { return data + y * stride + x * 4; }
};

// The picture at (x, y) in pixel units (pixel centres at whole numbers), bilinear, edges repeated.
void sample(const Picture& picture, double x, double y, std::uint8_t out[4]);

// Base of the plain effects: converts the frame, writes the result into a new frame and tells a
// stateful effect when the frame times jump (a seek), so that it starts again.
class PlainEffect : public RefCountImpl<IEffectVideo>
{
public:
    void Process(RefPtr<IDataVideo>& frame) final;

protected:
    // False when the settings leave every picture as it is.
    virtual bool changes() const { return true; }
    // `time` is the clip's own, in microseconds.
    virtual void render(const Picture& in, const Canvas& out, long long time) = 0;
    // Forgets the earlier pictures; called before the first frame, after a jump in time and when
    // the picture's size or the settings change.
    virtual void restart() { }
    // To be called when the settings change.
    void settingsChanged() { m_started = false; }

private:
    long long m_lastTime = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_started = false;
};

template <class Record> class PlainEffectOf : public PlainEffect
{
public:
    unsigned GetClassId() const override { return Record::CLASS_ID; }
    void SetSettings(const Settings& settings) override
    {
        m_settings = EffectFrames::recordOf<Record>(settings);
        settingsChanged();
    }

protected:
    Record m_settings;
};

RefPtr<IEffectVideo> createGeometry(unsigned classId); // CataloguePlainGeometry.cpp
RefPtr<IEffectVideo> createPaint(unsigned classId); // CataloguePlainPaint.cpp

} // namespace Vorlix::Proc::PlainEffects
