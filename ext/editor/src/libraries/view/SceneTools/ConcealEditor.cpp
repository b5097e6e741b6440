#include "ConcealEditor.h"

#include "ui_ConcealModes.h"
#include "ui_ConcealPanel.h"

#include <QButtonGroup>

namespace {

enum Method { Matte = 0, Blur = 1, Pixelate = 2 };

} // namespace

ConcealEditor::ConcealEditor(QWidget* parent)
    : PubSub::Agent("ConcealEditor")
    , MaskPanelEditorT({Effect::MaskConceal::TYPE_ID}, parent)
{
    m_ui->concealStackedWidget->takePages();
    pairWithSpinBox(m_ui->concealOpacitySlider, m_ui->concealOpacitySpin);
    pairWithSpinBox(m_ui->concealBorderSlider, m_ui->concealBorderSpin);
    pairWithSpinBox(m_ui->concealPixelSizeSlider, m_ui->concealPixelSizeSpin);
    connect(m_ui->concealOpacitySlider, &QSlider::valueChanged, this, [this](int value) {
        showPercent(m_ui->concealOpacitySlider, value);
        changeCurrentFrame([value](Effect::FrameConceal& frame) { frame.opacity = value / 100.0; });
    });
    connect(m_ui->concealBorderSlider, &QSlider::valueChanged, this, [this](int value) {
        showPercent(m_ui->concealBorderSlider, value);
        changeCurrentFrame([value](Effect::FrameConceal& frame) { frame.smoothness = value / 100.0; });
    });
    // The pixel size belongs to the mask: the next apply reads it from the slider.
    connect(m_ui->concealPixelSizeSlider, &QSlider::valueChanged, this, [this](int value) {
        showPercent(m_ui->concealPixelSizeSlider, value);
        scheduleApply();
    });
    connect(m_ui->outline, &QCheckBox::toggled, this,
        [this](bool on) { changeCurrentFrame([on](Effect::FrameConceal& frame) { frame.outline = on; }); });
    m_frameWidgets = {m_ui->concealOpacitySlider, m_ui->concealOpacitySpin, m_ui->concealBorderSlider,
        m_ui->concealBorderSpin, m_ui->outline};
}

ConcealEditor::~ConcealEditor() = default;

void ConcealEditor::setupModesUi(QWidget* container)
{
    setupModes(container);
    m_methodGroup->addButton(m_modesUi->pixelate, Pixelate);
    m_frameWidgets.append(container);
    connect(m_methodGroup, qOverload<QAbstractButton*, bool>(&QButtonGroup::buttonToggled), this,
        &ConcealEditor::methodChosen);
    enableFrameUi(currentFrameIndex() >= 0);
}

void ConcealEditor::methodChosen(QAbstractButton* button, bool checked)
{
    if (!checked)
        return;
    int const method = m_methodGroup->id(button);
    m_ui->concealStackedWidget->setCurrentWidget(method == Pixelate ? m_ui->pixelatePage : m_ui->matteBlurPage);
    changeCurrentFrame([method](Effect::FrameConceal& frame) { frame.method = method; });
}

void ConcealEditor::retranslate()
{
    retranslateForms();
}

void ConcealEditor::loadPresetUi(Effect::MaskConceal const& mask)
{
    QScopedValueRollback<bool> loading(m_loadingUi, true);
    m_ui->concealPixelSizeSlider->setValue(toPercent(mask.pixelSize));
}

void ConcealEditor::storePresetUi(Effect::MaskConceal& mask)
{
    mask.pixelSize = m_ui->concealPixelSizeSlider->value() / 100.0;
}

void ConcealEditor::loadFrameUi(Effect::FrameConceal const& source)
{
    QScopedValueRollback<bool> loading(m_loadingUi, true);
    // The controls write back into the current frame as they move, which may be `source` itself.
    Effect::FrameConceal const frame = source;
    m_ui->concealOpacitySlider->setValue(toPercent(frame.opacity));
    m_ui->concealBorderSlider->setValue(toPercent(frame.smoothness));
    m_ui->outline->setChecked(frame.outline);
    checkButton(m_methodGroup, frame.method);
    checkButton(m_shapeGroup, frame.shape);
}
