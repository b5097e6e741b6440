#include "QLedMatrix.h"

#include <QBrush>
#include <QPainter>
#include <QtGlobal>

namespace {

const double kCellSize = 10.0;
const double kLedDiameter = 8.0;

} // namespace

class QLedMatrixPrivate
{
public:
    QBrush background {Qt::black, Qt::SolidPattern};
    Qt::BGMode backgroundMode = Qt::OpaqueMode;
    QColor darkLedColor = QColor::fromRgba(0xFF222222);
    QVector<QVector<unsigned int>> colors; // [column][row]
    int rows = 0;
    int columns = 0;
    double modelHeight = 0.0;
    double modelWidth = 0.0;
    double aspectRatio = 0.0;

    bool contains(int row, int col) const { return row >= 0 && row < rows && col >= 0 && col < columns; }

    void resizeMap()
    {
        const unsigned int dark = darkLedColor.rgba();
        colors.resize(columns);
        for (QVector<unsigned int>& column : colors) {
            const int old = column.size();
            column.resize(rows);
            for (int r = old; r < rows; ++r)
                column[r] = dark;
        }
    }

    void updateAspect()
    {
        if (modelHeight > 0)
            aspectRatio = modelWidth / modelHeight;
    }
};

QLedMatrix::QLedMatrix(QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<QLedMatrixPrivate>())
{ }

QLedMatrix::~QLedMatrix() = default;

int QLedMatrix::rowCount() const
{
    return d->rows;
}
int QLedMatrix::columnCount() const
{
    return d->columns;
}
QColor QLedMatrix::darkLedColor() const
{
    return d->darkLedColor;
}
QColor QLedMatrix::backgroundColor() const
{
    return d->background.color();
}
Qt::BGMode QLedMatrix::backgroundMode() const
{
    return d->backgroundMode;
}

void QLedMatrix::setRowCount(int rows)
{
    if (rows < 0 || rows == d->rows)
        return;
    d->rows = rows;
    d->modelHeight = rows * kCellSize;
    d->updateAspect();
    d->resizeMap();
    update();
}

void QLedMatrix::setColumnCount(int columns)
{
    if (columns < 0 || columns == d->columns)
        return;
    d->columns = columns;
    d->modelWidth = columns * kCellSize;
    d->updateAspect();
    d->resizeMap();
    update();
}

void QLedMatrix::setColorAt(int row, int col, unsigned int rgba)
{
    if (!d->contains(row, col)) {
        qWarning("QLedMatrix::setColorAt: coordinate (row=%d, col=%d) out of range", row, col);
        return;
    }
    d->colors[col][row] = rgba;
    update();
}

unsigned int QLedMatrix::colorAt(int row, int col) const
{
    if (!d->contains(row, col)) {
        qWarning("QLedMatrix::colorAt: coordinate (row=%d, col=%d) out of range", row, col);
        return d->darkLedColor.rgba();
    }
    return d->colors[col][row];
}

void QLedMatrix::setColorMap(const QVector<QVector<unsigned int>>& map)
{
    for (int col = 0; col < map.size(); ++col) {
        for (int row = 0; row < map[col].size(); ++row) {
            if (!d->contains(row, col)) {
                qWarning("QLedMatrix::setColorAt: coordinate (row=%d, col=%d) out of range", row, col);
                continue;
            }
            d->colors[col][row] = map[col][row];
        }
    }
    update();
}

void QLedMatrix::clear()
{
    const unsigned int dark = d->darkLedColor.rgba();
    for (QVector<unsigned int>& column : d->colors)
        column.fill(dark);
    update();
}

void QLedMatrix::setDarkLedColor(const QColor& color)
{
    const unsigned int old = d->darkLedColor.rgba();
    const unsigned int dark = color.rgba();
    for (QVector<unsigned int>& column : d->colors) {
        for (unsigned int& cell : column) {
            if (cell == old)
                cell = dark;
        }
    }
    d->darkLedColor = color;
    update();
}

void QLedMatrix::setBackgroundColor(const QColor& color)
{
    d->background.setColor(color);
    update();
}

void QLedMatrix::setBackgroundMode(Qt::BGMode mode)
{
    d->backgroundMode = mode;
    update();
}

QSize QLedMatrix::sizeHint() const
{
    if (d->rows > 0 && d->columns > 0)
        return QSize(qRound(d->modelWidth), qRound(d->modelHeight));
    qWarning("QLedMatrix::sizeHint: no rows or columns to display, defaulting size to (10,10)");
    return QSize(10, 10);
}

void QLedMatrix::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, true);

    if (d->backgroundMode == Qt::OpaqueMode)
        painter.fillRect(rect(), d->background);

    const double w = width();
    const double h = height();
    if (d->modelWidth <= 0 || d->modelHeight <= 0 || w <= 0 || h <= 0)
        return;

    painter.translate(w / 2.0, h / 2.0);
    const double widgetAspect = w / h;
    if (d->aspectRatio < widgetAspect)
        painter.scale(h / d->modelHeight, h / d->modelHeight);
    else if (d->aspectRatio > widgetAspect)
        painter.scale(w / d->modelWidth, w / d->modelWidth);
    else
        painter.scale(w / d->modelWidth, h / d->modelHeight);
    painter.translate(1.0 - d->modelWidth / 2.0, 1.0 - d->modelHeight / 2.0);

    for (int row = 0; row < d->rows; ++row) {
        painter.save();
        for (int col = 0; col < d->columns; ++col) {
            painter.setBrush(QBrush(QColor::fromRgba(d->colors[col][row])));
            painter.drawEllipse(QRectF(0.0, 0.0, kLedDiameter, kLedDiameter));
            painter.translate(kCellSize, 0.0);
        }
        painter.restore();
        painter.translate(0.0, kCellSize);
    }
}
