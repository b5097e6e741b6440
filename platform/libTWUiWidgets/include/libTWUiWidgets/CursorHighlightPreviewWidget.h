#pragma once

#include <QColor>
#include <QWidget>

namespace Vorlix::Tarnwell {

// Shows the ring drawn around the cursor in recordings: a filled circle of the highlight colour and diameter
// under an arrow, greyed while disabled.
class CursorHighlightPreviewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CursorHighlightPreviewWidget(QWidget* parent = nullptr);
    ~CursorHighlightPreviewWidget() override;

    void SetDiameter(int diameter);
    int GetDiameter() const { return m_diameter; }
    void SetColor(const QColor& color);
    QColor GetColor() const { return m_color; }

    QSize sizeHint() const override { return {90, 90}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_diameter = 16;
    QColor m_color = QColor(255, 255, 0, 128);
};

} // namespace Vorlix::Tarnwell
