#pragma once

#include "Player/AbstractPlayerPanel.h"

// The player panel of titles, callouts and stickers. Not built yet: it accepts no clip, so the edit
// frame never opens one in it.
class OverlayPresetEditor : public AbstractPlayerPanel
{
    Q_OBJECT
public:
    explicit OverlayPresetEditor(QWidget* parent = nullptr);
    ~OverlayPresetEditor() override;

    bool canAccept(Timeline::Clip const* clip) const override;
    void load() override;
    void apply() override;
    void reset() override;
};
