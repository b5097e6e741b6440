#pragma once

#include "SceneTools/AbstractMaskEditor.h"

#include "Effect/MaskHighlight.h"

#include <QPointer>

#include <memory>

class QButtonGroup;
class Ui_HighlightModes;
class Ui_HighlightPanel;

// Puts an accent on regions of a clip's picture: the frames mark the regions (each with its shape
// and outline); method, opacity and smooth border belong to the whole mask.
class HighlightEditor
    : public MaskPanelEditorT<Effect::MaskHighlight, Effect::FrameHighlight, Ui_HighlightPanel, Ui_HighlightModes>
{
    Q_OBJECT
public:
    explicit HighlightEditor(QWidget* parent = nullptr);
    ~HighlightEditor() override;

    void setupModesUi(QWidget* container) override;
    void retranslate() override;

protected:
    void loadPresetUi(Effect::MaskHighlight const& mask) override;
    void storePresetUi(Effect::MaskHighlight& mask) override;
    void loadFrameUi(Effect::FrameHighlight const& frame) override;
};
