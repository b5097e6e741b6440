#pragma once

// Helpers of the title item and curved text tests: the font every test names, and pixel probes.

#include <gfxbase/CommonDpi.h>

#include <QFontInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace TitleTest {

inline QString const family = QStringLiteral("DejaVu Sans");

// A paragraph of `text` in the test font at `pixels` pixels, white; `extra` goes into the style.
inline QString paragraph(QString const& text, int pixels = 24, QString const& extra = QString())
{
    return QStringLiteral("<p style=\"font-family:'%1'; font-size:%2px; color:#ffffff;%3\">%4</p>")
        .arg(family)
        .arg(pixels)
        .arg(extra, text);
}

inline QString html(QString const& body)
{
    return QStringLiteral("<html><body style=\"margin:0\">%1</body></html>").arg(body);
}

// Fails the calling test unless the first character of the document resolved to the test font.
inline ::testing::AssertionResult usesTestFont(QTextDocument* document)
{
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::NextCharacter);
    QString const resolved = QFontInfo(cursor.charFormat().font()).family();
    if (resolved == family)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the font \"" << family.toStdString() << "\" resolved to \""
                                         << resolved.toStdString() << "\": install fonts-dejavu-core";
}

// A transparent ARGB picture at the common resolution.
inline QImage transparentImage(QSize const& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    applyCommonDPI(image);
    return image;
}

inline QImage render(QGraphicsScene& scene, QSize const& size)
{
    QImage image = transparentImage(size);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    scene.render(&painter, QRectF(QPointF(), size), QRectF(QPointF(), size));
    return image;
}

inline int alphaAt(QImage const& image, QPointF const& point)
{
    QPoint const p = point.toPoint();
    if (!image.rect().contains(p))
        return 0;
    return qAlpha(image.pixel(p));
}

// Ink: mostly covered; transparent: untouched.
inline bool inkAt(QImage const& image, QPointF const& point)
{
    return alphaAt(image, point) > 128;
}

inline bool clearAt(QImage const& image, QPointF const& point)
{
    return alphaAt(image, point) == 0;
}

} // namespace TitleTest
