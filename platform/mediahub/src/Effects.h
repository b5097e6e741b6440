#pragma once

#include <memory>

#include <libSettings/SettingsEffects.h>

#include "mediahub/IEffect.h"

namespace Vorlix::Proc {

class FrameGraph;

// Mirrors (SettingsEffectFlip).
class FlipEffect final : public RefCountImpl<IEffectVideo>
{
public:
    FlipEffect();
    ~FlipEffect() override;
    unsigned GetClassId() const override { return SettingsEffectFlip::CLASS_ID; }
    void SetSettings(const Settings& settings) override;
    void Process(RefPtr<IDataVideo>& frame) override;

private:
    SettingsEffectFlip m_settings;
    std::unique_ptr<FrameGraph> m_graph;
};

// Turns by multiples of 90 degrees (SettingsEffectTranspose).
class TransposeEffect final : public RefCountImpl<IEffectVideo>
{
public:
    TransposeEffect();
    ~TransposeEffect() override;
    unsigned GetClassId() const override { return SettingsEffectTranspose::CLASS_ID; }
    void SetSettings(const Settings& settings) override;
    void Process(RefPtr<IDataVideo>& frame) override;
    Conf::FrameInfo OutputFrameInfo(const Conf::FrameInfo& input) const override;

private:
    SettingsEffectTranspose m_settings;
    std::unique_ptr<FrameGraph> m_graph;
};

// Resizes to premultiplied BGRA (SettingsResizer).
class ResizeEffect final : public RefCountImpl<IEffectVideo>
{
public:
    unsigned GetClassId() const override { return SettingsResizer::CLASS_ID; }
    void SetSettings(const Settings& settings) override;
    void Process(RefPtr<IDataVideo>& frame) override;
    Conf::FrameInfo OutputFrameInfo(const Conf::FrameInfo& input) const override;

private:
    SettingsResizer m_settings {0, 0, 1, 1, SettingsResizer::SourceSize, 0, 0};
};

// Measures camera motion into a file, or moves the picture along its smoothed path
// (SettingsEffectStabilizer). The motion file is complete once the effect is destroyed.
class StabilizerEffect final : public RefCountImpl<IEffectVideo>
{
public:
    StabilizerEffect();
    ~StabilizerEffect() override;
    unsigned GetClassId() const override { return SettingsEffectStabilizer::CLASS_ID; }
    // Throws FilterException for settings outside the stabilizer's ranges.
    void SetSettings(const Settings& settings) override;
    void Process(RefPtr<IDataVideo>& frame) override;

private:
    SettingsEffectStabilizer m_settings;
    bool m_configured = false;
    std::unique_ptr<FrameGraph> m_graph;
};

// Converts frames to an allowed pixel format (SettingsColorspaceConverter).
class ColorspaceConverterEffect final : public RefCountImpl<IEffectVideo>
{
public:
    unsigned GetClassId() const override { return SettingsColorspaceConverter::CLASS_ID; }
    // Throws FilterException without a target format or for a code of no known format.
    void SetSettings(const Settings& settings) override;
    void Process(RefPtr<IDataVideo>& frame) override;

private:
    SettingsColorspaceConverter m_settings;
};

// Makes a frame premultiplied BGRA in memory (SettingsFrameDownloader).
class FrameDownloaderEffect final : public RefCountImpl<IEffectVideo>
{
public:
    unsigned GetClassId() const override { return SettingsFrameDownloader::CLASS_ID; }
    void SetSettings(const Settings& settings) override;
    void Process(RefPtr<IDataVideo>& frame) override;
};

} // namespace Vorlix::Proc
