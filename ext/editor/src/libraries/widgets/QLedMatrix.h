#pragma once

#include <QColor>
#include <QVector>
#include <QWidget>

#include <memory>

class QLedMatrixPrivate;

// Grid of round LEDs, one colour per cell, scaled to the widget with its aspect ratio kept.
class QLedMatrix : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(Qt::BGMode backgroundMode READ backgroundMode WRITE setBackgroundMode)
    Q_PROPERTY(QColor darkLedColor READ darkLedColor WRITE setDarkLedColor)
    Q_PROPERTY(int rows READ rowCount WRITE setRowCount)
    Q_PROPERTY(int columns READ columnCount WRITE setColumnCount)

public:
    // Ready colours as #AARRGGBB.
    enum LEDColor : unsigned int {
        NoColor = 0xFF222222,
        Red = 0xFFFF0000,
        Green = 0xFF00FF00,
        Blue = 0xFF0000FF,
        White = 0xFFFFFFFF,
        Orange = 0xFFFF8800,
        OrangeRed = 0xFFFF2200,
        Yellow = 0xFFFFFF00
    };
    Q_ENUM(LEDColor)

    explicit QLedMatrix(QWidget* parent = nullptr);
    ~QLedMatrix() override;

    int rowCount() const;
    void setRowCount(int rows);
    int columnCount() const;
    void setColumnCount(int columns);

    void setColorAt(int row, int col, unsigned int rgba);
    unsigned int colorAt(int row, int col) const;
    // Outer index: column; inner index: row.
    void setColorMap(const QVector<QVector<unsigned int>>& map);
    void clear();

    QColor darkLedColor() const;
    void setDarkLedColor(const QColor& color);
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color);
    Qt::BGMode backgroundMode() const;
    void setBackgroundMode(Qt::BGMode mode);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<QLedMatrixPrivate> d;
};
