#include "HighlightEditor.h"

#include "ui_HighlightModes.h"
#include "ui_HighlightPanel.h"

#include <QButtonGroup>

HighlightEditor::HighlightEditor(QWidget* parent)
    : PubSub::Agent("HighlightEditor")
    , MaskPanelEditorT({Effect::MaskHighlight::TYPE_ID}, parent)
{
    pairWithSpinBox(m_ui->highlightOpacitySlider, m_ui->highlightOpacitySpin);
    pairWithSpinBox(m_ui->highlightBorderSlider, m_ui->highlightBorderSpin);
    // Opacity and smooth border belong to the mask: the next apply reads them from the sliders.
    connect(m_ui->highlightOpacitySlider, &QSlider::valueChanged, this, [this](int value) {
        showPercent(m_ui->highlightOpacitySlider, value);
        scheduleApply();
    });
    connect(m_ui->highlightBorderSlider, &QSlider::valueChanged, this, [this](int value) {
        showPercent(m_ui->highlightBorderSlider, value);
        scheduleApply();
    });
    connect(m_ui->outline, &QCheckBox::toggled, this,
        [this](bool on) { changeCurrentFrame([on](Effect::FrameHighlight& frame) { frame.outline = on; }); });
    m_frameWidgets = {m_ui->outline};
}

HighlightEditor::~HighlightEditor() = default;

void HighlightEditor::setupModesUi(QWidget* container)
{
    setupModes(container);
    m_frameWidgets.append(m_modesUi->square);
    m_frameWidgets.append(m_modesUi->round);
    // The method belongs to the mask and is read at the next apply.
    connect(m_methodGroup, qOverload<QAbstractButton*, bool>(&QButtonGroup::buttonToggled), this,
        [this](QAbstractButton*, bool checked) {
            if (checked)
                scheduleApply();
        });
    enableFrameUi(currentFrameIndex() >= 0);
}

void HighlightEditor::retranslate()
{
    retranslateForms();
}

void HighlightEditor::loadPresetUi(Effect::MaskHighlight const& mask)
{
    QScopedValueRollback<bool> loading(m_loadingUi, true);
    m_ui->highlightBorderSlider->setValue(toPercent(mask.smoothness));
    m_ui->highlightOpacitySlider->setValue(toPercent(mask.opacity));
    checkButton(m_methodGroup, mask.method);
}

void HighlightEditor::storePresetUi(Effect::MaskHighlight& mask)
{
    mask.smoothness = m_ui->highlightBorderSlider->value() / 100.0;
    mask.opacity = m_ui->highlightOpacitySlider->value() / 100.0;
    if (m_methodGroup && m_methodGroup->checkedButton())
        mask.method = m_methodGroup->checkedId();
}

void HighlightEditor::loadFrameUi(Effect::FrameHighlight const& source)
{
    QScopedValueRollback<bool> loading(m_loadingUi, true);
    // The controls write back into the current frame as they move, which may be `source` itself.
    Effect::FrameHighlight const frame = source;
    m_ui->outline->setChecked(frame.outline);
    checkButton(m_shapeGroup, frame.shape);
}
