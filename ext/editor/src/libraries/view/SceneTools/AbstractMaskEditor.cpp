#include "AbstractMaskEditor.h"

#include <QAbstractButton>
#include <QSlider>
#include <QSpinBox>

AbstractMaskEditor::AbstractMaskEditor(QSet<int> const& ids, QWidget* parent)
    : AbstractSceneEffectTool(ids, parent)
{ }

AbstractMaskEditor::~AbstractMaskEditor() = default;

int AbstractMaskEditor::toPercent(double fraction)
{
    // Clamped before the conversion: a damaged project may hold anything, NaN included.
    double const percent = fraction * 100 + 0.5;
    if (!(percent > 0))
        return 0;
    return percent >= 100 ? 100 : int(percent);
}

void AbstractMaskEditor::showPercent(QWidget* slider, int value)
{
    slider->setToolTip(QStringLiteral("%1%").arg(value));
}

void AbstractMaskEditor::pairWithSpinBox(QSlider* slider, QSpinBox* spin)
{
    QObject::connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
    QObject::connect(spin, qOverload<int>(&QSpinBox::valueChanged), slider, &QSlider::setValue);
}

void AbstractMaskEditor::checkButton(QButtonGroup* group, int id)
{
    if (!group)
        return;
    if (QAbstractButton* button = group->button(id))
        button->setChecked(true);
}

void AbstractMaskEditor::enableWidgets(QList<QPointer<QWidget>> const& widgets, bool enable)
{
    for (QPointer<QWidget> const& widget : widgets) {
        if (widget)
            widget->setEnabled(enable);
    }
}
