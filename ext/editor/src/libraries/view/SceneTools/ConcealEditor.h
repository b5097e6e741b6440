#pragma once

#include "SceneTools/AbstractMaskEditor.h"

#include "Effect/MaskConceal.h"

#include <QPointer>

#include <memory>

class QAbstractButton;
class QButtonGroup;
class Ui_ConcealModes;
class Ui_ConcealPanel;

// Hides regions of a clip's picture: each frame has its own method (matte, blur, pixelate), shape,
// opacity, smooth border and outline; the pixelation's pixel size is one for the whole mask.
class ConcealEditor
    : public MaskPanelEditorT<Effect::MaskConceal, Effect::FrameConceal, Ui_ConcealPanel, Ui_ConcealModes>
{
    Q_OBJECT
public:
    explicit ConcealEditor(QWidget* parent = nullptr);
    ~ConcealEditor() override;

    void setupModesUi(QWidget* container) override;
    void retranslate() override;

protected:
    void loadPresetUi(Effect::MaskConceal const& mask) override;
    void storePresetUi(Effect::MaskConceal& mask) override;
    void loadFrameUi(Effect::FrameConceal const& frame) override;

private:
    void methodChosen(QAbstractButton* button, bool checked);
};
