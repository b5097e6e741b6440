#pragma once

#include "Player/TwoTrack/AbstractEffectEditor.h"

// The overlay clip replaces the main video: nothing to set.
class CutawayEditor : public AbstractEffectEditor
{
    Q_OBJECT
public:
    explicit CutawayEditor(QObject* parent = nullptr);
    ~CutawayEditor() override;

    void retranslate() override;
    void load(Timeline::Clip const* clip, Effect::Object const* effect) override;
    Effect::Object* store() override;
    void reset() override;
};
