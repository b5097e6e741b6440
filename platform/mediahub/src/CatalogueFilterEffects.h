#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <libSettings/SettingsEffects.h>

#include "EffectFrames.h"
#include "EffectKernels.h"

namespace Vorlix::Proc {

class FrameGraph;

// An effect on a chain of the filter library configured by one settings class.
template <class Record> class RecordChainEffect : public ChainEffect
{
public:
    unsigned GetClassId() const override { return Record::CLASS_ID; }
    void SetSettings(const Settings& settings) override
    {
        m_settings = EffectFrames::recordOf<Record>(settings);
        rebuild();
    }
    // Pictures smaller than this on a side get no chain: some of the library's filters read and
    // write past the rows of such tiny pictures.
    static constexpr int MIN_SIDE = 4;
    std::string chainFor(int width, int height) const final
    {
        return width >= MIN_SIDE && height >= MIN_SIDE ? kindChain(width, height) : std::string();
    }

protected:
    // The kind's chain for pictures of a usable size.
    virtual std::string kindChain(int width, int height) const = 0;

    Record m_settings;
};

// Unsharp masking of the brightness. Runs in plain code what its chain says, on row bands: the
// luma and chroma the chain's filter sees, the luma sharpened, and back.
class SharpenEffect final : public RecordChainEffect<SettingsEffectSharpen>
{
public:
    std::string kindChain(int width, int height) const override;
    void Process(RefPtr<IDataVideo>& frame) override;

private:
    double amount() const;
};

// Runs in plain code what its chain says, on row bands and column strips.
class GaussianBlurEffect final : public RecordChainEffect<SettingsEffectBlurGaussian>
{
public:
    std::string kindChain(int width, int height) const override;
    void Process(RefPtr<IDataVideo>& frame) override;

private:
    double sigma(int width) const;

    Kernels::RecursiveBlur::Workspace m_workspace;
};

// Mixes each picture with up to eight earlier ones.
class MotionBlurEffect final : public RecordChainEffect<SettingsEffectMotionBlur>
{
public:
    std::string kindChain(int width, int height) const override;

protected:
    bool stateful() const override { return true; }
};

// Grey or coloured noise, in plain code: the filter library's noise keeps its own random state
// from frame to frame, so a seek would not give the picture that playing gives.
class NoiseEffect final : public RefCountImpl<IEffectVideo>
{
public:
    unsigned GetClassId() const override { return SettingsEffectAddNoize::CLASS_ID; }
    void SetSettings(const Settings& settings) override;
    void Process(RefPtr<IDataVideo>& frame) override;

private:
    SettingsEffectAddNoize m_settings;
};

class FindEdgesEffect final : public RecordChainEffect<SettingsEffectFindEdges>
{
public:
    std::string kindChain(int width, int height) const override;
};

// Runs in plain code what its chain says: `passes` of the 3x3 filter are one minimum (or maximum)
// over a square of 2 * passes + 1 pixels cut at the picture's edges, found in a constant time a
// pixel whatever its size (the chain takes a full pass of the picture for each).
class ErosionEffect final : public RecordChainEffect<SettingsEffectErosion>
{
public:
    std::string kindChain(int width, int height) const override;
    void Process(RefPtr<IDataVideo>& frame) override;
    // Passes of the 3x3 filter at most.
    static constexpr int MAX_PASSES = 24;

private:
    int passes(int width) const;
};

class FishEyeEffect final : public RecordChainEffect<SettingsEffectFishEye>
{
public:
    std::string kindChain(int width, int height) const override;
};

// The chain blurs the whole picture; plain code mixes it with the sharp one by the distance from
// the band between the two lines and lifts the brightness.
class TiltShiftEffect final : public RecordChainEffect<SettingsEffectTiltShiftKWM>
{
public:
    std::string kindChain(int width, int height) const override;
    void Process(RefPtr<IDataVideo>& frame) override;
    // How much of the blurred picture a point (fractions of the width and height) takes, 0..1.
    double blurWeight(double x, double y) const;
};

// The chain shifts colours apart, smears along rows and embosses; noise and the rolling tracking
// band follow. All of it runs in plain code on row bands, the chain's part giving what the chain
// gives.
class TapeEffect final : public RecordChainEffect<SettingsEffectVHS>
{
public:
    std::string kindChain(int width, int height) const override;
    void Process(RefPtr<IDataVideo>& frame) override;
    // Switches the noise and the tracking band off (the chain's part alone).
    void setPlainParts(bool on) { m_plainParts = on; }

private:
    // The chain's filters for frames `width` wide: nothing where a value is 0.
    struct Chain
    {
        int shift = 0; // pixels red goes right and blue left
        double smear = 0; // deviation along the rows
        int relief = 0; // the emboss's weight in sixteenths
    };
    Chain parts(int width) const;

    bool m_plainParts = true;
    std::vector<std::uint8_t> m_smeared;
    Kernels::RecursiveBlur::Workspace m_workspace;
};

// The chain paints the strokes; plain code makes them uneven (rough). The sketch runs its chain's
// grey picture and pencil lines in plain code, on row bands, the library smearing the strokes.
class ColorBrushEffect final : public RecordChainEffect<SettingsEffectColorBrush>
{
public:
    ColorBrushEffect();
    ~ColorBrushEffect() override;
    std::string kindChain(int width, int height) const override;
    void Process(RefPtr<IDataVideo>& frame) override;

private:
    // The strokes smeared at half the size (through planar colour when `planar`, else in the
    // picture's own format); empty when they are under a pixel long.
    std::string strokes(int width, int height, bool planar) const;
    // How uneven the strokes are in frames `width` wide.
    Kernels::Strokes unevenness(int width) const;
    // The sketch of `source`, its strokes made uneven.
    RefPtr<IDataVideo> sketched(const IDataVideo& source, const Kernels::Strokes& uneven);

    std::unique_ptr<FrameGraph> m_strokes;
    std::string m_strokesChain;
};

// The chain darkens the rim; plain code shakes the picture and adds grain, scratches and the
// rolling dark band.
class RetroArtefactsEffect final : public RecordChainEffect<SettingsEffectRetroArtefacts>
{
public:
    std::string kindChain(int width, int height) const override;
    void Process(RefPtr<IDataVideo>& frame) override;
};

} // namespace Vorlix::Proc
