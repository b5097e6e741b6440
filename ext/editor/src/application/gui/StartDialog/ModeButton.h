#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QToolButton>

class QMovie;

// A large tool button drawn entirely from its style properties: a picture on top, an icon on the picture's bottom
// edge with an animation over it while hovered, and two lines of text.
class ModeButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor textAltColor READ textAltColor WRITE setTextAltColor)
    Q_PROPERTY(int textShift READ textShift WRITE setTextShift)
    Q_PROPERTY(int textSpacing READ textSpacing WRITE setTextSpacing)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
    Q_PROPERTY(QPixmap backgroundPixmap READ backgroundPixmap WRITE setBackgroundPixmap)
    Q_PROPERTY(QColor background READ background WRITE setBackground)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(QColor hoverColor READ hoverColor WRITE setHoverColor)
    Q_PROPERTY(QColor pressedColor READ pressedColor WRITE setPressedColor)
    Q_PROPERTY(QString moviePath READ moviePath WRITE setMoviePath)

public:
    explicit ModeButton(QWidget* parent);

    QColor textColor() const { return m_textColor; }
    void setTextColor(QColor const& color);
    QColor textAltColor() const { return m_textAltColor; }
    void setTextAltColor(QColor const& color);
    int textShift() const { return m_textShift; }
    void setTextShift(int shift);
    int textSpacing() const { return m_textSpacing; }
    void setTextSpacing(int spacing);
    QPixmap pixmap() const { return m_pixmap; }
    void setPixmap(QPixmap const& pixmap);
    QPixmap backgroundPixmap() const { return m_backgroundPixmap; }
    void setBackgroundPixmap(QPixmap const& pixmap);
    QColor background() const { return m_background; }
    void setBackground(QColor const& color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(QColor const& color);
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);
    QColor hoverColor() const { return m_hoverColor; }
    void setHoverColor(QColor const& color);
    QColor pressedColor() const { return m_pressedColor; }
    void setPressedColor(QColor const& color);
    QString moviePath() const;
    void setMoviePath(QString const& path);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_textColor;
    QColor m_textAltColor;
    int m_textShift = 0;
    int m_textSpacing = 0;
    QPixmap m_pixmap;
    QPixmap m_backgroundPixmap;
    QColor m_background;
    QColor m_borderColor;
    int m_borderWidth = 0;
    QColor m_hoverColor;
    QColor m_pressedColor;
    QMovie* m_movie; // child of the button
};
