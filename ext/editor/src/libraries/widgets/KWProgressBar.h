#pragma once

#include <QColor>
#include <QProgressBar>

#include <memory>

class QLabel;
class QPen;

// Progress bar drawn as a ring growing clockwise from twelve o'clock, with a spinning inner arc while below 100
// and the percentage in the middle.
class KWProgressBar : public QProgressBar
{
    Q_OBJECT
    Q_PROPERTY(QString labelFormat READ labelFormat WRITE setLabelFormat)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor)
    Q_PROPERTY(QColor lineInnerColor READ lineInnerColor WRITE setLineInnerColor)
    Q_PROPERTY(QColor lineShadowColor READ lineShadowColor WRITE setLineShadowColor)
    Q_PROPERTY(int lineWidth READ lineWidth WRITE setLineWidth)
    Q_PROPERTY(int lineInnerWidth READ lineInnerWidth WRITE setLineInnerWidth)
    Q_PROPERTY(int innerOffset READ innerOffset WRITE setInnerOffset)
    Q_PROPERTY(int innerAngle READ innerAngle WRITE setInnerAngle)

public:
    explicit KWProgressBar(QWidget* parent = nullptr);
    ~KWProgressBar() override;

    QString labelFormat() const;
    void setLabelFormat(const QString& format);
    QColor lineColor() const;
    void setLineColor(const QColor& color);
    QColor lineInnerColor() const;
    void setLineInnerColor(const QColor& color);
    QColor lineShadowColor() const;
    void setLineShadowColor(const QColor& color);
    int lineWidth() const;
    void setLineWidth(int width);
    int lineInnerWidth() const;
    void setLineInnerWidth(int width);
    int innerOffset() const;
    void setInnerOffset(int offset);
    int innerAngle() const;
    void setInnerAngle(int angle);

    QLabel* label() const;
    bool isSpinning() const;
    // Share of the range reached, 0..1; an empty range (the busy state) counts as nothing reached.
    double progress() const;

    void updateCaption();
    static void drawArc(QPainter* painter, const QRect& rect, const QPen& pen, double startAngle, double spanAngle);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void controlSpinner(int value);

    struct Impl;
    std::unique_ptr<Impl> d;
};
