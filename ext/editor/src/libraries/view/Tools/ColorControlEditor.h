#pragma once

#include "Tools/AbstractTimelineTool.h"

#include <memory>

class Ui_ColorControlPanel;

namespace Effect {
class AutoEnhance;
class ManualEnhance;
} // namespace Effect
namespace Timeline {
class Clip;
}

// Corrects the colours of one video clip: the basic mode stores the ticked automatic corrections as
// one AutoEnhance effect, the advanced mode the nine numeric corrections as one ManualEnhance. Both
// share a unique id, so the clip carries at most one of them.
class ColorControlEditor : public AbstractTimelineTool
{
    Q_OBJECT
public:
    explicit ColorControlEditor(QWidget* parent);
    ~ColorControlEditor() override;

    void load() override;
    void apply() override;
    void reset() override;
    bool isApplied() const override;
    bool canAccept(ClipSet const& clips) const override;
    void retranslate() override;

    // The first edited clip while the timeline still holds it; null otherwise.
    Timeline::Clip const* currentClip() const;
    // Whether the advanced controls are the ones shown (and written by apply()).
    bool isAdvanced() const;

public slots:
    void clear() override;
    void gotoAdvanced();
    void gotoBasic();
    void resolveGamma(double gamma);
    void resolveSaturation(double saturation);

protected:
    void resetAuto();
    void resetManual();
    void updateStateAuto(Timeline::Clip const* clip);
    void updateStateManual(Timeline::Clip const* clip);
    // Whether the clip's colour effect differs from what the controls last loaded or applied.
    bool hasSignificantChanges(Timeline::Clip const* clip) const;
    void fillAutoEffect(Effect::AutoEnhance* effect) const;
    void fillManualEffect(Effect::ManualEnhance* effect) const;
    // Slider value -100..100 to gamma 0.25..4 and back (truncated toward zero).
    double valueToGamma(int value) const;
    int gammaToValue(double gamma) const;

private:
    void showMode(bool advanced);
    void setAutoControls(Effect::AutoEnhance const& effect);
    void setManualControls(Effect::ManualEnhance const& effect);
    // Control changes ask for an apply, except those apply() itself makes.
    void requestApply();

    std::unique_ptr<Ui_ColorControlPanel> m_ui;
    std::unique_ptr<Effect::AutoEnhance> m_auto;
    std::unique_ptr<Effect::ManualEnhance> m_manual;
    bool m_advanced = false;
    bool m_applying = false;
};
