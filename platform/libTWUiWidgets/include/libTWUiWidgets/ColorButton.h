#pragma once

#include <QColor>
#include <QRect>
#include <QToolButton>

namespace Vorlix::Tarnwell {

// A button that shows a colour in a rectangle of its face and lets the user pick another with the colour dialog.
class ColorButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ColorButton(QWidget* parent = nullptr);
    ~ColorButton() override;

    QColor GetColor() const { return m_color; }
    // Emits ColorChanged when the colour differs; the alpha is held to the maximum.
    void SetColor(const QColor& color);

    void SetAlphaEnabled(bool enabled) { m_alphaEnabled = enabled; }
    bool IsAlphaEnabled() const { return m_alphaEnabled; }
    // 0 to 1.
    void SetMaxAlpha(double alpha);
    double GetMaxAlpha() const { return m_maxAlpha; }
    // Where the colour is painted, in the button's coordinates.
    void SetColorRect(const QRect& rect);
    QRect GetColorRect() const { return m_colorRect; }

signals:
    void ColorChanged(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PickColor();
    QColor Limited(QColor color) const;

    QColor m_color = Qt::black;
    bool m_alphaEnabled = false;
    double m_maxAlpha = 1.0;
    QRect m_colorRect;
};

} // namespace Vorlix::Tarnwell
