#include "KWProgressBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QPropertyAnimation>

#include <algorithm>
#include <cmath>

struct KWProgressBar::Impl
{
    QLabel* label = nullptr;
    QString labelFormat = QStringLiteral("%1%");
    QColor lineColor;
    QColor lineInnerColor;
    QColor lineShadowColor;
    int lineWidth = 10;
    int lineInnerWidth = 10;
    int innerOffset = 10;
    int innerAngle = 90;
    QPointer<QPropertyAnimation> spinner;
};

KWProgressBar::KWProgressBar(QWidget* parent)
    : QProgressBar(parent)
    , d(std::make_unique<Impl>())
{
    d->label = new QLabel(this);
    d->label->setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(d->label, 0, Qt::AlignCenter);
    connect(this, &QProgressBar::valueChanged, this, &KWProgressBar::updateCaption);
    connect(this, &QProgressBar::valueChanged, this, &KWProgressBar::controlSpinner);
}

KWProgressBar::~KWProgressBar() = default;

QString KWProgressBar::labelFormat() const
{
    return d->labelFormat;
}
QColor KWProgressBar::lineColor() const
{
    return d->lineColor;
}
void KWProgressBar::setLineColor(const QColor& color)
{
    d->lineColor = color;
    update();
}
QColor KWProgressBar::lineInnerColor() const
{
    return d->lineInnerColor;
}
void KWProgressBar::setLineInnerColor(const QColor& color)
{
    d->lineInnerColor = color;
    update();
}
QColor KWProgressBar::lineShadowColor() const
{
    return d->lineShadowColor;
}
void KWProgressBar::setLineShadowColor(const QColor& color)
{
    d->lineShadowColor = color;
    update();
}
int KWProgressBar::lineWidth() const
{
    return d->lineWidth;
}
void KWProgressBar::setLineWidth(int width)
{
    d->lineWidth = width;
    update();
}
int KWProgressBar::lineInnerWidth() const
{
    return d->lineInnerWidth;
}
void KWProgressBar::setLineInnerWidth(int width)
{
    d->lineInnerWidth = width;
    update();
}
int KWProgressBar::innerOffset() const
{
    return d->innerOffset;
}
void KWProgressBar::setInnerOffset(int offset)
{
    d->innerOffset = offset;
    update();
}
int KWProgressBar::innerAngle() const
{
    return d->innerAngle;
}
void KWProgressBar::setInnerAngle(int angle)
{
    d->innerAngle = angle;
    update();
}
QLabel* KWProgressBar::label() const
{
    return d->label;
}
bool KWProgressBar::isSpinning() const
{
    return !d->spinner.isNull();
}

void KWProgressBar::setLabelFormat(const QString& format)
{
    d->labelFormat = format;
    updateCaption();
}

double KWProgressBar::progress() const
{
    const qint64 range = qint64(maximum()) - minimum();
    if (range <= 0)
        return 0.0;
    // A reset bar holds minimum - 1; it shows as nothing reached, not as a negative share.
    return std::clamp(double(qint64(value()) - minimum()) / double(range), 0.0, 1.0);
}

void KWProgressBar::updateCaption()
{
    const qint64 range = qint64(maximum()) - minimum();
    const qint64 percent = range <= 0 ? 0 : std::clamp<qint64>((qint64(value()) - minimum()) * 100 / range, 0, 100);
    d->label->setText(d->labelFormat.arg(percent));
}

void KWProgressBar::drawArc(QPainter* painter, const QRect& rect, const QPen& pen, double startAngle, double spanAngle)
{
    painter->save();
    painter->setPen(pen);
    const int half = pen.width() / 2;
    painter->drawArc(rect.adjusted(half, half, -half, -half), int(startAngle * 16), int(spanAngle * 16));
    painter->restore();
}

void KWProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);

    const int side = std::min(width(), height());
    const int left = (width() - 1) / 2 - (side - 1) / 2;
    const int top = (height() - 1) / 2 - (side - 1) / 2;
    const QRect square(left, top, side, side);
    const int angle = int(std::trunc(progress() * 360.0));

    QPen pen;
    pen.setCapStyle(Qt::FlatCap);
    pen.setWidth(d->lineWidth);
    if (d->lineColor.isValid()) {
        pen.setColor(d->lineColor);
        drawArc(&painter, square, pen, 90, -angle);
    }
    if (d->lineShadowColor.isValid()) {
        pen.setColor(d->lineShadowColor);
        drawArc(&painter, square, pen, 90, 360 - angle);
    }

    pen.setWidth(d->lineInnerWidth);
    pen.setColor(d->lineInnerColor);
    const int inset = d->lineWidth + d->innerOffset;
    drawArc(&painter, square.adjusted(inset, inset, -inset, -inset), pen, d->innerAngle, -angle);
}

void KWProgressBar::controlSpinner(int value)
{
    if (value != 100 && !d->spinner) {
        auto* spinner = new QPropertyAnimation(this, "innerAngle", this);
        spinner->setDuration(2000);
        spinner->setEasingCurve(QEasingCurve::InOutCubic);
        spinner->setStartValue(90);
        spinner->setEndValue(-270);
        spinner->setLoopCount(-1);
        connect(spinner, &QVariantAnimation::valueChanged, this, [this] { update(); });
        d->spinner = spinner;
        spinner->start();
    } else if (value == 100 && d->spinner) {
        d->spinner->stop();
        d->spinner->deleteLater();
        d->spinner = nullptr;
    }
}
