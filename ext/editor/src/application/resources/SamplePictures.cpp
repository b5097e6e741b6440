// Draws the sample pictures that catalogue previews play (test patterns of the preview's 16:9 size)
// into the folder given as the only argument.
#include <QColor>
#include <QConicalGradient>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int width = 800;
constexpr int height = 450;

void bars(QPainter& painter)
{
    QColor const colours[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue};
    int const count = int(sizeof(colours) / sizeof(colours[0]));
    for (int i = 0; i < count; ++i)
        painter.fillRect(QRect(i * width / count, 0, (i + 1) * width / count - i * width / count, height * 3 / 4),
            colours[i].darker(110));
    QLinearGradient ramp(0, 0, width, 0);
    ramp.setColorAt(0, Qt::black);
    ramp.setColorAt(1, Qt::white);
    painter.fillRect(QRect(0, height * 3 / 4, width, height / 4), ramp);
}

void checker(QPainter& painter)
{
    int const cell = 50;
    for (int y = 0; y < height; y += cell) {
        for (int x = 0; x < width; x += cell)
            painter.fillRect(QRect(x, y, cell, cell), ((x + y) / cell) % 2 ? QColor(30, 60, 160) : QColor(230, 230, 240));
    }
    painter.setPen(QPen(QColor(255, 140, 0), 12));
    painter.drawLine(0, 0, width, height);
    painter.drawLine(0, height, width, 0);
}

void dusk(QPainter& painter)
{
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(20, 24, 60));
    sky.setColorAt(0.7, QColor(120, 60, 110));
    sky.setColorAt(1, QColor(230, 140, 80));
    painter.fillRect(QRect(0, 0, width, height), sky);
    painter.fillRect(QRect(0, height * 4 / 5, width, height / 5), QColor(25, 25, 30));
}

void bubbles(QPainter& painter)
{
    QLinearGradient light(0, 0, width, height);
    light.setColorAt(0, QColor(210, 235, 250));
    light.setColorAt(1, QColor(140, 190, 230));
    painter.fillRect(QRect(0, 0, width, height), light);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        painter.setBrush(QColor::fromHsv(i * 40, 120, 255, 160));
        int const r = 30 + (i * 17) % 60;
        painter.drawEllipse(QPoint(60 + i * 85, 100 + (i * 97) % 260), r, r);
    }
}

void wheel(QPainter& painter)
{
    painter.fillRect(QRect(0, 0, width, height), QColor(40, 40, 40));
    QConicalGradient hues(width / 2.0, height / 2.0, 0);
    for (int i = 0; i <= 6; ++i)
        hues.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 255, 255));
    painter.setPen(Qt::NoPen);
    painter.setBrush(hues);
    painter.drawEllipse(QPoint(width / 2, height / 2), 200, 200);
    QRadialGradient centre(width / 2.0, height / 2.0, 200);
    centre.setColorAt(0, Qt::white);
    centre.setColorAt(1, Qt::transparent);
    painter.setBrush(centre);
    painter.drawEllipse(QPoint(width / 2, height / 2), 200, 200);
}

void wave(QPainter& painter)
{
    painter.fillRect(QRect(0, 0, width, height), QColor(18, 22, 30));
    QPainterPath path;
    path.moveTo(0, height / 2.0);
    for (int x = 0; x <= width; x += 2) {
        double const envelope = std::sin(M_PI * x / width);
        path.lineTo(x, height / 2.0 + envelope * 150 * std::sin(x / 11.0) * std::cos(x / 53.0));
    }
    painter.setPen(QPen(QColor(80, 200, 255), 3));
    painter.drawPath(path);
}

void target(QPainter& painter)
{
    painter.fillRect(QRect(0, 0, width, height), QColor(245, 245, 235));
    painter.setPen(QPen(QColor(180, 180, 170), 1));
    for (int x = 0; x <= width; x += 25)
        painter.drawLine(x, 0, x, height);
    for (int y = 0; y <= height; y += 25)
        painter.drawLine(0, y, width, y);
    painter.setBrush(Qt::NoBrush);
    for (int r = 40; r <= 200; r += 40) {
        painter.setPen(QPen(QColor::fromHsv(r, 200, 200), 6));
        painter.drawEllipse(QPoint(width / 2, height / 2), r, r);
    }
}

bool write(QDir const& folder, char const* name, std::function<void(QPainter&)> const& draw)
{
    QImage image(width, height, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    // Written aside first: a build that stops half way leaves no half picture.
    QString const path = folder.filePath(QString::fromLatin1(name));
    QString const partial = path + QStringLiteral(".part");
    if (!image.save(partial, "PNG"))
        return false;
    QFile::remove(path);
    return QFile::rename(partial, path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    QDir const folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path()))
        return 1;
    bool const ok = write(folder, "transitionPreview1.png", bars) && write(folder, "transitionPreview2.png", checker)
        && write(folder, "titlePreview.png", dusk) && write(folder, "calloutPreview.png", bubbles)
        && write(folder, "effectPreview.png", wheel) && write(folder, "audioPlayerPreview.png", wave)
        && write(folder, "panZoomPreview.png", target);
    return ok ? 0 : 1;
}
