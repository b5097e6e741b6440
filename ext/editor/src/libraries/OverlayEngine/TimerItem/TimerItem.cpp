#include "TimerItem.h"

#include <QPainter>

TimerItem::TimerItem(QSizeF const& size, QTextDocument* document, QGraphicsItem* parent)
    : TitleItem(size, document, parent)
{ }

TimerItem::~TimerItem() = default;

void TimerItem::setSettings(Settings const& settings)
{
    m_settings = settings;
}

void TimerItem::paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget)
{
    painter->save();
    painter->setOpacity(1.0);
    painter->fillRect(boundingRect(), m_settings.backgroundColor);
    painter->restore();
    TitleItem::paint(painter, option, widget);
}

QString TimerItem::toHtmlEx() const
{
    return TitleItem::toHtmlEx() + m_settings.toString();
}

QString TimerItem::Settings::toString() const
{
    QString written = format;
    written.remove(QLatin1Char(';'));
    // Taking one out can join the pieces of another.
    while (written.contains(QLatin1String("-->")))
        written.remove(QLatin1String("-->"));
    // One pass: place markers inside the format stay as they are.
    return QStringLiteral("<!-- start-time:%1; format:%2; background-color:%3; reverse:%4; -->")
        .arg(QString::number(startTime), written, QString::number(backgroundColor.rgba()),
            reverse ? QStringLiteral("1") : QStringLiteral("0"));
}
