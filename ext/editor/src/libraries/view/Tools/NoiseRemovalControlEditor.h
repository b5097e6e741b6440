#pragma once

#include "Tools/AbstractTimelineAudioTool.h"

#include <memory>

class Ui_NoiseRemovalControlPanel;

// The strength, in percent, of the noise suppression on one audio clip, written as one
// Effect::AudioNoiseSuppress.
class NoiseRemovalControlEditor : public AbstractTimelineAudioTool
{
    Q_OBJECT
public:
    explicit NoiseRemovalControlEditor(QWidget* parent = nullptr);
    ~NoiseRemovalControlEditor() override;

    void retranslate() override;
    bool isApplied() const override;
    void load() override;
    void apply() override;
    // Shows 50 % without scheduling an apply; writes nothing.
    void reset() override;

public slots:
    void clear() override;

private:
    class EffectImpl;

    void valueChanged();
    void applyClicked();

    std::unique_ptr<Ui_NoiseRemovalControlPanel> m_panel;
    std::unique_ptr<EffectImpl> m_impl;
};
