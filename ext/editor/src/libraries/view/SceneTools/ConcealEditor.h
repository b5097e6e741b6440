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
class ConcealEditor : public AbstractMaskEditorT<Effect::MaskConceal, Effect::FrameConceal>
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
    void enableFrameUi(bool enable) override;

private:
    void methodChosen(QAbstractButton* button, bool checked);

    std::unique_ptr<Ui_ConcealPanel> m_ui;
    std::unique_ptr<Ui_ConcealModes> m_modesUi;
    QPointer<QWidget> m_modesWidget;
    QList<QPointer<QWidget>> m_frameWidgets;
    QButtonGroup* m_shapeGroup = nullptr;
    QButtonGroup* m_methodGroup = nullptr;
};
