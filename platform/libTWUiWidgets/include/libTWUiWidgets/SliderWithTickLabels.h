#pragma once

#include <QStringList>
#include <QWidget>

class QSlider;

namespace Vorlix::Tarnwell::UI {

// A horizontal slider with one stop per choice and the choices' texts under the stops. The current index is
// -1 until a choice is made; the slider then stays where it was.
class SliderWithTickLabels : public QWidget
{
    Q_OBJECT

public:
    explicit SliderWithTickLabels(QWidget* parent = nullptr);
    ~SliderWithTickLabels() override;

    void SetTickLabels(const QStringList& labels);
    QStringList TickLabels() const { return m_labels; }
    int Count() const { return m_labels.size(); }

    // The index of the first tick with exactly this text, -1 for none.
    int FindText(const QString& text) const;
    int CurrentIndex() const { return m_index; }
    // Empty while no tick is current.
    QString CurrentText() const;
    // Values outside the ticks make no tick current.
    void SetCurrentIndex(int index);

    QSlider* Slider() const { return m_slider; }

signals:
    void currentIndexChanged(int index);

private:
    void OnSliderMoved(int value);

    QSlider* m_slider = nullptr;
    QWidget* m_labelRow = nullptr;
    QStringList m_labels;
    int m_index = -1;
};

} // namespace Vorlix::Tarnwell::UI
