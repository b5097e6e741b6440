#pragma once

#include "TitleItem/TitleItem.h"

#include <QColor>
#include <QString>

// A title item that shows a running clock over a solid background. Whoever animates the timer writes
// the clock text into the item's document; the item carries the settings and draws.
class TimerItem : public TitleItem
{
    Q_OBJECT
public:
    // What a timer shows, stored as one comment after the title's HTML.
    class Settings
    {
    public:
        int startTime = 0; // ms
        QString format = QStringLiteral("hh:mm:ss:zzz");
        bool reverse = false;
        QColor backgroundColor = QColor(0, 0, 0, 255);

        // The comment "<!-- start-time:..; format:..; background-color:..; reverse:..; -->". The format
        // is written without ";" and "-->", which would cut it short or end the comment inside the title.
        Q_DECL_HIDDEN QString toString() const;
        // Reads the comment out of a stored text. Without one, or with fewer than four fields, the
        // settings stay as they are and the answer is false.
        bool parse(QString const& text);
    };

    explicit TimerItem(QSizeF const& size, QTextDocument* document = nullptr, QGraphicsItem* parent = nullptr);
    ~TimerItem() override;

    Settings settings() const { return m_settings; }
    // Takes effect at the next repaint; nothing is scheduled.
    void setSettings(Settings const& settings);

    // The background at its own alpha whatever the scene's opacity; the text follows the opacity.
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;
    // The title's HTML followed by the settings comment.
    QString toHtmlEx() const override;

private:
    Settings m_settings;
};
