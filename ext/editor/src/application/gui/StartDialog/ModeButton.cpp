#include "gui/StartDialog/ModeButton.h"

#include <QFontMetrics>
#include <QLineF>
#include <QMovie>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>

ModeButton::ModeButton(QWidget* parent)
    : QToolButton(parent)
    , m_movie(new QMovie(this))
{
    connect(m_movie, &QMovie::frameChanged, this, [this] { update(); });
}

void ModeButton::setTextColor(QColor const& color)
{
    m_textColor = color;
    update();
}

void ModeButton::setTextAltColor(QColor const& color)
{
    m_textAltColor = color;
    update();
}

void ModeButton::setTextShift(int shift)
{
    m_textShift = shift;
    update();
}

void ModeButton::setTextSpacing(int spacing)
{
    m_textSpacing = spacing;
    update();
}

void ModeButton::setPixmap(QPixmap const& pixmap)
{
    m_pixmap = pixmap;
    update();
}

void ModeButton::setBackgroundPixmap(QPixmap const& pixmap)
{
    m_backgroundPixmap = pixmap;
    update();
}

void ModeButton::setBackground(QColor const& color)
{
    m_background = color;
    update();
}

void ModeButton::setBorderColor(QColor const& color)
{
    m_borderColor = color;
    update();
}

void ModeButton::setBorderWidth(int width)
{
    m_borderWidth = width;
    update();
}

void ModeButton::setHoverColor(QColor const& color)
{
    m_hoverColor = color;
    update();
}

void ModeButton::setPressedColor(QColor const& color)
{
    m_pressedColor = color;
    update();
}

QString ModeButton::moviePath() const
{
    return m_movie->fileName();
}

void ModeButton::setMoviePath(QString const& path)
{
    m_movie->setFileName(path);
    // The animation is short: played at double speed it ends before the pointer moves on.
    m_movie->setSpeed(200);
    m_movie->jumpToFrame(0);
    update();
}

void ModeButton::enterEvent(QEvent* event)
{
    QToolButton::enterEvent(event);
    if (m_movie->isValid())
        m_movie->start();
}

void ModeButton::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    m_movie->stop();
    m_movie->jumpToFrame(0);
}

void ModeButton::paintEvent(QPaintEvent*)
{
    QStyleOptionToolButton option;
    initStyleOption(&option);
    QRect const rect = option.rect;
    QPainter painter(this);

    painter.fillRect(rect, m_background);

    // Without a picture the rectangle stays the empty one at the origin: the separator then lies outside the button.
    QRect picture;
    if (!m_backgroundPixmap.isNull()) {
        picture = QRect(rect.topLeft(), m_backgroundPixmap.size().scaled(size(), Qt::KeepAspectRatio));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawPixmap(picture, m_backgroundPixmap);
    }

    if (option.state & QStyle::State_Sunken)
        painter.fillRect(rect, m_pressedColor);
    else if (underMouse())
        painter.fillRect(rect, m_hoverColor);

    QStringList const lines = text().split(QLatin1Char('\n'));
    int const lineHeight = QFontMetrics(font()).height();
    bool const enabled = option.state & QStyle::State_Enabled;
    QPalette palette = option.palette;
    if (!lines.isEmpty()) {
        palette.setColor(QPalette::Text, m_textColor);
        style()->drawItemText(&painter, QRect(0, m_textShift, width(), lineHeight), Qt::AlignHCenter, palette, enabled,
            lines.at(0), QPalette::Text);
    }
    if (lines.size() > 1) {
        palette.setColor(QPalette::BrightText, m_textAltColor);
        style()->drawItemText(&painter, QRect(0, m_textShift + m_textSpacing, width(), lineHeight), Qt::AlignHCenter,
            palette, enabled, lines.at(1), QPalette::BrightText);
    }

    QPen const pen(QBrush(m_borderColor), m_borderWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A wide pen is centred on the path: move the frame inwards so all of it stays inside the button.
    int const half = m_borderWidth / 2;
    int const rest = half + m_borderWidth % 2;
    painter.drawRect(rect.adjusted(half, half, -rest, -rest));
    painter.drawLine(picture.bottomLeft(), picture.bottomRight());

    QPoint const centre = QLineF(picture.bottomLeft(), picture.bottomRight()).center().toPoint();
    if (!m_pixmap.isNull())
        painter.drawPixmap(centre - QPoint(m_pixmap.width() / 2, m_pixmap.height() / 2), m_pixmap);
    if (m_movie->isValid()) {
        QPixmap const frame = m_movie->currentPixmap();
        painter.drawPixmap(centre - QPoint(frame.width() / 2, frame.height() / 2), frame);
    }
}
