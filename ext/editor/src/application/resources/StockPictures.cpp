// Draws the stock pictures of the picture effects into the folder given as the only argument: the
// sprites of the flying objects (flyingObjects/) and the shapes of the bokeh masks (blurMasks/),
// simple recognisable shapes on transparency.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QString>
#include <QTransform>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr double pi = 3.14159265358979323846;

// Shapes are drawn on a 100 x 100 canvas, scaled to the picture.
using Drawing = std::function<void(QPainter&)>;

QPainterPath heartPath(double cx, double cy, double size)
{
    QPainterPath path;
    path.moveTo(cx, cy + size * 0.45);
    path.cubicTo(cx - size * 0.9, cy - size * 0.1, cx - size * 0.35, cy - size * 0.75, cx, cy - size * 0.25);
    path.cubicTo(cx + size * 0.35, cy - size * 0.75, cx + size * 0.9, cy - size * 0.1, cx, cy + size * 0.45);
    return path;
}

QPolygonF starPolygon(double cx, double cy, double outer, double inner, int points)
{
    QPolygonF polygon;
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = -pi / 2 + i * pi / points;
        polygon << QPointF(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return polygon;
}

void snowflake(QPainter& p, QColor colour, int branches)
{
    p.setPen(QPen(colour, 5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 6; ++i) {
        p.save();
        p.translate(50, 50);
        p.rotate(i * 60);
        p.drawLine(QPointF(0, 0), QPointF(0, -44));
        for (int b = 1; b <= branches; ++b) {
            const double y = -44.0 * b / (branches + 1) - 6;
            p.drawLine(QPointF(0, y), QPointF(-12, y - 10));
            p.drawLine(QPointF(0, y), QPointF(12, y - 10));
        }
        p.restore();
    }
}

void balloon(QPainter& p, QColor colour, double cx, double cy, double rx, double ry)
{
    QRadialGradient shine(cx - rx * 0.3, cy - ry * 0.3, rx * 1.4);
    shine.setColorAt(0, colour.lighter(160));
    shine.setColorAt(1, colour.darker(130));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(QPointF(cx, cy), rx, ry);
}

const std::vector<std::pair<const char*, Drawing>>& flyingObjects()
{
    static const std::vector<std::pair<const char*, Drawing>> list {
        {"leaf2.png",
            [](QPainter& p) {
                QPainterPath leaf;
                leaf.moveTo(50, 8);
                leaf.cubicTo(90, 30, 85, 70, 50, 88);
                leaf.cubicTo(15, 70, 10, 30, 50, 8);
                QLinearGradient autumn(20, 10, 80, 90);
                autumn.setColorAt(0, QColor(240, 170, 40));
                autumn.setColorAt(1, QColor(190, 60, 20));
                p.setPen(Qt::NoPen);
                p.setBrush(autumn);
                p.drawPath(leaf);
                p.setPen(QPen(QColor(120, 50, 20), 3));
                p.drawLine(QPointF(50, 14), QPointF(50, 97));
            }},
        {"baloon.png",
            [](QPainter& p) {
                balloon(p, QColor(230, 40, 60), 50, 38, 28, 34);
                p.setPen(QPen(QColor(90, 90, 90), 2));
                p.drawLine(QPointF(50, 72), QPointF(52, 98));
            }},
        {"bunny.png",
            [](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(245, 245, 245));
                p.drawEllipse(QPointF(36, 28), 9, 26);
                p.drawEllipse(QPointF(64, 28), 9, 26);
                p.drawEllipse(QPointF(50, 66), 30, 26);
                p.setBrush(QColor(250, 170, 190));
                p.drawEllipse(QPointF(36, 28), 4, 18);
                p.drawEllipse(QPointF(64, 28), 4, 18);
                p.drawEllipse(QPointF(50, 72), 4, 3);
                p.setBrush(QColor(30, 30, 30));
                p.drawEllipse(QPointF(40, 62), 3, 4);
                p.drawEllipse(QPointF(60, 62), 3, 4);
            }},
        {"cupid2.png",
            [](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(255, 255, 255, 230));
                p.drawEllipse(QPointF(28, 45), 20, 12);
                p.drawEllipse(QPointF(72, 45), 20, 12);
                p.setBrush(QColor(250, 210, 180));
                p.drawEllipse(QPointF(50, 30), 13, 13);
                p.drawEllipse(QPointF(50, 60), 14, 18);
                p.setPen(QPen(QColor(150, 90, 40), 3));
                p.setBrush(Qt::NoBrush);
                p.drawArc(QRectF(58, 45, 30, 40), -90 * 16, 180 * 16);
                p.setBrush(QColor(220, 30, 60));
                p.setPen(Qt::NoPen);
                p.drawPath(heartPath(86, 30, 14));
            }},
        {"gift box.png",
            [](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(40, 120, 220));
                p.drawRect(QRectF(15, 35, 70, 58));
                p.setBrush(QColor(60, 150, 240));
                p.drawRect(QRectF(10, 25, 80, 16));
                p.setBrush(QColor(250, 210, 40));
                p.drawRect(QRectF(44, 25, 12, 68));
                p.drawEllipse(QPointF(38, 18), 12, 8);
                p.drawEllipse(QPointF(62, 18), 12, 8);
            }},
        {"ghost2.png",
            [](QPainter& p) {
                QPainterPath ghost;
                ghost.moveTo(18, 92);
                ghost.lineTo(18, 42);
                ghost.arcTo(QRectF(18, 8, 64, 68), 180, -180);
                ghost.lineTo(82, 92);
                for (int i = 0; i < 4; ++i)
                    ghost.quadTo(82 - i * 16 - 8, 80, 82 - (i + 1) * 16, 92);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(245, 245, 255, 235));
                p.drawPath(ghost);
                p.setBrush(QColor(20, 20, 30));
                p.drawEllipse(QPointF(38, 40), 6, 9);
                p.drawEllipse(QPointF(62, 40), 6, 9);
                p.drawEllipse(QPointF(50, 62), 6, 7);
            }},
        {"heart.png",
            [](QPainter& p) {
                QLinearGradient red(20, 10, 80, 90);
                red.setColorAt(0, QColor(255, 90, 110));
                red.setColorAt(1, QColor(200, 10, 40));
                p.setPen(Qt::NoPen);
                p.setBrush(red);
                p.drawPath(heartPath(50, 50, 80));
            }},
        {"envelope2.png",
            [](QPainter& p) {
                p.setPen(QPen(QColor(180, 150, 120), 2));
                p.setBrush(QColor(250, 240, 225));
                p.drawRect(QRectF(8, 24, 84, 54));
                p.drawPolyline(QPolygonF({QPointF(8, 24), QPointF(50, 56), QPointF(92, 24)}));
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(220, 30, 60));
                p.drawPath(heartPath(50, 58, 18));
            }},
        {"paper plane.png",
            [](QPainter& p) {
                p.setPen(QPen(QColor(150, 160, 180), 1.5));
                p.setBrush(QColor(250, 250, 255));
                p.drawPolygon(QPolygonF({QPointF(95, 20), QPointF(5, 45), QPointF(40, 55)}));
                p.setBrush(QColor(215, 220, 235));
                p.drawPolygon(QPolygonF({QPointF(95, 20), QPointF(40, 55), QPointF(48, 82)}));
            }},
        {"umbrella.png",
            [](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(120, 60, 200));
                QPainterPath canopy;
                canopy.moveTo(8, 45);
                canopy.arcTo(QRectF(8, 8, 84, 74), 180, -180);
                for (int i = 0; i < 4; ++i)
                    canopy.quadTo(92 - i * 21 - 10.5, 38, 92 - (i + 1) * 21, 45);
                p.drawPath(canopy);
                p.setPen(QPen(QColor(60, 40, 30), 4, Qt::SolidLine, Qt::RoundCap));
                p.setBrush(Qt::NoBrush);
                p.drawLine(QPointF(50, 40), QPointF(50, 84));
                p.drawArc(QRectF(50, 76, 14, 16), 180 * 16, 180 * 16);
            }},
        {"rose2.png",
            [](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(40, 140, 50));
                p.drawEllipse(QPointF(28, 72), 16, 8);
                p.drawEllipse(QPointF(72, 72), 16, 8);
                for (int i = 0; i < 4; ++i) {
                    p.setBrush(QColor(200 + i * 15, 20 + i * 10, 40 + i * 10));
                    p.drawEllipse(QPointF(50, 48), 32 - i * 8, 30 - i * 7.5);
                }
            }},
        {"flower1.png",
            [](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(255, 190, 210));
                for (int i = 0; i < 5; ++i) {
                    p.save();
                    p.translate(50, 50);
                    p.rotate(i * 72);
                    p.drawEllipse(QPointF(0, -24), 15, 22);
                    p.restore();
                }
                p.setBrush(QColor(250, 220, 90));
                p.drawEllipse(QPointF(50, 50), 9, 9);
            }},
        {"star.png",
            [](QPainter& p) {
                QRadialGradient gold(50, 45, 50);
                gold.setColorAt(0, QColor(255, 245, 150));
                gold.setColorAt(1, QColor(240, 170, 20));
                p.setPen(Qt::NoPen);
                p.setBrush(gold);
                p.drawPolygon(starPolygon(50, 53, 46, 19, 5));
            }},
        {"air baloon.png",
            [](QPainter& p) {
                p.setPen(QPen(QColor(90, 60, 30), 2));
                p.drawLine(QPointF(36, 66), QPointF(42, 84));
                p.drawLine(QPointF(64, 66), QPointF(58, 84));
                balloon(p, QColor(250, 140, 30), 50, 36, 32, 34);
                p.setBrush(QColor(250, 220, 60));
                p.drawRect(QRectF(44, 4, 12, 64));
                p.setBrush(QColor(140, 90, 40));
                p.drawRect(QRectF(40, 84, 20, 13));
            }},
        {"snowflake3.png", [](QPainter& p) { snowflake(p, QColor(245, 250, 255), 2); }},
        {"snowflake2.png", [](QPainter& p) { snowflake(p, QColor(220, 235, 255), 1); }},
    };
    return list;
}

// Masks: white shapes on transparency; their alpha is the blur's kernel.
const std::vector<std::pair<const char*, Drawing>>& blurMasks()
{
    static const std::vector<std::pair<const char*, Drawing>> list {
        {"bang.png", [](QPainter& p) { p.drawPolygon(starPolygon(50, 50, 48, 26, 12)); }},
        {"blossom.png",
            [](QPainter& p) {
                for (int i = 0; i < 5; ++i) {
                    p.save();
                    p.translate(50, 50);
                    p.rotate(i * 72);
                    p.drawEllipse(QPointF(0, -24), 16, 24);
                    p.restore();
                }
            }},
        {"bokeh.png",
            [](QPainter& p) {
                // A disc brighter at its rim, as out-of-focus lights are.
                QRadialGradient rim(50, 50, 46);
                rim.setColorAt(0, QColor(255, 255, 255, 190));
                rim.setColorAt(0.85, QColor(255, 255, 255, 230));
                rim.setColorAt(0.95, QColor(255, 255, 255, 255));
                rim.setColorAt(1, QColor(255, 255, 255, 0));
                p.setBrush(rim);
                p.drawEllipse(QPointF(50, 50), 46, 46);
            }},
        {"butterfly.png",
            [](QPainter& p) {
                p.save();
                p.translate(50, 50);
                for (int side : {-1, 1}) {
                    p.drawEllipse(QPointF(side * 22, -14), 22, 26);
                    p.drawEllipse(QPointF(side * 18, 22), 15, 18);
                }
                p.drawRect(QRectF(-3, -30, 6, 60));
                p.restore();
            }},
        {"clover.png",
            [](QPainter& p) {
                for (int i = 0; i < 4; ++i) {
                    p.save();
                    p.translate(50, 50);
                    p.rotate(i * 90 + 45);
                    p.drawPath(heartPath(0, -22, 44));
                    p.restore();
                }
            }},
        {"diamonds.png",
            [](QPainter& p) {
                p.drawPolygon(QPolygonF({QPointF(50, 4), QPointF(84, 50), QPointF(50, 96), QPointF(16, 50)}));
            }},
        {"heart.png", [](QPainter& p) { p.drawPath(heartPath(50, 52, 84)); }},
        {"ice.png",
            [](QPainter& p) {
                snowflake(p, Qt::white, 2);
                p.setPen(Qt::NoPen);
            }},
        {"star.png", [](QPainter& p) { p.drawPolygon(starPolygon(50, 54, 48, 20, 5)); }},
    };
    return list;
}

bool drawAll(const QString& folder, const std::vector<std::pair<const char*, Drawing>>& list, int size, bool white)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return false;
    }
    for (const auto& [name, draw] : list) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 100.0, size / 100.0);
        if (white) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
        }
        draw(painter);
        painter.end();
        const QString path = QDir(folder).filePath(QString::fromUtf8(name));
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool done = drawAll(QDir(folder).filePath("flyingObjects"), flyingObjects(), 128, false)
        && drawAll(QDir(folder).filePath("blurMasks"), blurMasks(), 64, true);
    return done ? 0 : 1;
}
