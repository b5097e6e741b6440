#include "libTWUiWidgets/SliderWithTickLabels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace Vorlix::Tarnwell::UI {

SliderWithTickLabels::SliderWithTickLabels(QWidget* parent)
    : QWidget(parent)
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_labelRow(new QWidget(this))
{
    m_slider->setObjectName("slider");
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(1);
    m_slider->setPageStep(1);
    m_labelRow->setObjectName("tickLabels");
    auto* labels = new QHBoxLayout(m_labelRow);
    labels->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_slider);
    layout->addWidget(m_labelRow);
    connect(m_slider, &QSlider::valueChanged, this, &SliderWithTickLabels::OnSliderMoved);
    SetTickLabels({});
}

SliderWithTickLabels::~SliderWithTickLabels() = default;

void SliderWithTickLabels::SetTickLabels(const QStringList& labels)
{
    m_labels = labels;
    auto* row = m_labelRow->layout();
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < labels.size(); ++i) {
        if (i > 0)
            static_cast<QHBoxLayout*>(row)->addStretch();
        auto* label = new QLabel(labels[i], m_labelRow);
        label->setObjectName(QString("tick%1").arg(i));
        row->addWidget(label);
    }
    const QSignalBlocker blocker(m_slider);
    m_slider->setRange(0, qMax(0, labels.size() - 1));
    if (m_index >= labels.size())
        m_index = -1;
}

int SliderWithTickLabels::FindText(const QString& text) const
{
    return m_labels.indexOf(text);
}

QString SliderWithTickLabels::CurrentText() const
{
    return m_index < 0 ? QString() : m_labels[m_index];
}

void SliderWithTickLabels::SetCurrentIndex(int index)
{
    if (index < 0 || index >= m_labels.size())
        index = -1;
    if (index >= 0) {
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(index);
    }
    if (index == m_index)
        return;
    m_index = index;
    emit currentIndexChanged(m_index);
}

void SliderWithTickLabels::OnSliderMoved(int value)
{
    SetCurrentIndex(value);
}

} // namespace Vorlix::Tarnwell::UI
