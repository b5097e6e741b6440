#pragma once

#include <QColor>
#include <QToolButton>

namespace Vorlix::Gui {

// A button that shows its colour and opens a colour dialog on a click. The dialog offers the alpha
// channel unless the button's dynamic property "opacityAdjustmentAvailable" is false; then the chosen
// colour is taken opaque.
class AdvancedColorPicker : public QToolButton
{
    Q_OBJECT
public:
    explicit AdvancedColorPicker(QWidget* parent = nullptr);
    ~AdvancedColorPicker() override;

    QColor color() const;
    bool isOpacityAdjustmentAvailable() const;

public slots:
    // Shows `color`; silent (no changedColor): a caller filling a form reports nothing.
    void setColor(QColor const& color);
    // Opens the colour dialog; a colour accepted there that differs from the shown one is taken and
    // emitted with changedColor.
    void pickColor();

signals:
    void changedColor(QColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color = Qt::black;
};

} // namespace Vorlix::Gui
