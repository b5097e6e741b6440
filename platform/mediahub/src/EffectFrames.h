#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <libSettings/Settings.h>

#include "mediahub/IEffect.h"

struct AVFrame;

namespace Vorlix::Proc {

class SlicedGraph;

// Helpers of the catalogue's video effects, which work on premultiplied BGRA frames.
namespace EffectFrames {

// One entry of an effect factory: the effect made for the settings class.
template <class Settings, class Effect> struct Made
{
    static bool into(unsigned classId, RefPtr<IEffectVideo>& effect)
    {
        if (classId != Settings::CLASS_ID)
            return false;
        effect = RefPtr<IEffectVideo>(new Effect());
        return true;
    }
};
// A new effect of the entry that lists the settings class `classId`; null when none does.
template <class... Entries> RefPtr<IEffectVideo> madeFor(unsigned classId)
{
    RefPtr<IEffectVideo> effect;
    (Entries::into(classId, effect) || ...);
    return effect;
}

[[noreturn]] void throwForeignRecord();
// The settings record as its own class; FilterException for a record of another class.
template <class Record> const Record& recordOf(const Settings& settings)
{
    const auto* record = dynamic_cast<const Record*>(&settings);
    if (!record)
        throwForeignRecord();
    return *record;
}

// A value clamped to [low, high]; a value that is not finite gives `fallback`.
double safe(double value, double low, double high, double fallback);
int safe(int value, int low, int high);
// A size given as a fraction of the width, in pixels of a frame `width` wide, clamped to
// [low, high] pixels.
double pixels(double fraction, int width, double low, double high);

// A seed for the random effects, the same for the same (time, salt) everywhere (preview, snapshot,
// seek and export) and different from frame to frame.
std::uint64_t seed(long long time, std::uint64_t salt);
// A well-mixed 64-bit hash of x (splitmix64). Inline, so that row kernels can run it vectorised.
inline std::uint64_t mix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// Un-premultiplies the colour of BGRA pixels in place (transparent ones become black).
void unpremultiply(std::uint8_t* pixels, int stride, int width, int height);
// Premultiplies straight BGRA pixels in place by their own alpha.
void premultiply(std::uint8_t* pixels, int stride, int width, int height);

} // namespace EffectFrames

// The threads a chain effect's filters split each picture among. Fixed, not the machine's count:
// a few filters treat the rows where their slices meet apart, and a picture must not depend on the
// machine it was made on.
constexpr int chainThreads = 8;

// An effect run by a chain of the filter library. The chain sees the picture with straight colour;
// with AlphaRule::Keep the result keeps the input's alpha (colour operations: no component ends
// above it), with AlphaRule::FromChain the chain's alpha is multiplied into it (keyers), with
// AlphaRule::FromChainOnly the chain's alpha replaces it. Stateful
// chains start again when the frame times jump (a seek).
class ChainEffect : public RefCountImpl<IEffectVideo>
{
public:
    ChainEffect();
    ~ChainEffect() override;
    void Process(RefPtr<IDataVideo>& frame) override;

    // The chain for frames of the size, in the library's syntax; empty leaves the picture as it is.
    // Public so that tests run the very same chain through the ffmpeg tool.
    virtual std::string chainFor(int width, int height) const = 0;

protected:
    // Keep: the input's alpha; FromChain: the input's alpha times the chain's; FromChainOnly: the
    // chain's alone (effects that fill transparent parts of the picture).
    enum class AlphaRule { Keep, FromChain, FromChainOnly };

    virtual AlphaRule alphaRule() const { return AlphaRule::Keep; }
    virtual bool stateful() const { return false; }
    // To be called when the settings change.
    void rebuild();

private:
    std::unique_ptr<SlicedGraph> m_graph;
    std::string m_chain;
    int m_width = 0;
    int m_height = 0;
    long long m_lastTime = 0;
    bool m_started = false;
};

} // namespace Vorlix::Proc
