#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QToolButton>

namespace FilmMaker {

// A step button of the film-maker wizard: a picture for its state centred at the top, and an
// underline while it is hovered or checked. Everything comes from properties set by the style sheet.
class NavigationButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(int iconWidth READ iconWidth WRITE setIconWidth)
    Q_PROPERTY(int iconHeight READ iconHeight WRITE setIconHeight)
    Q_PROPERTY(int iconTopMargin READ iconTopMargin WRITE setIconTopMargin)
    Q_PROPERTY(QString iconNormal READ iconNormal WRITE setIconNormal)
    Q_PROPERTY(QString iconHovered READ iconHovered WRITE setIconHovered)
    Q_PROPERTY(QString iconChecked READ iconChecked WRITE setIconChecked)
    Q_PROPERTY(QString iconDisabled READ iconDisabled WRITE setIconDisabled)
    Q_PROPERTY(int lineWidth READ lineWidth WRITE setLineWidth)
    Q_PROPERTY(QColor lineColorHovered READ lineColorHovered WRITE setLineColorHovered)
    Q_PROPERTY(QColor lineColorChecked READ lineColorChecked WRITE setLineColorChecked)

public:
    explicit NavigationButton(QWidget* parent = nullptr);

    int iconWidth() const { return m_iconWidth; }
    void setIconWidth(int value) { m_iconWidth = value; update(); }
    int iconHeight() const { return m_iconHeight; }
    void setIconHeight(int value) { m_iconHeight = value; update(); }
    int iconTopMargin() const { return m_iconTopMargin; }
    void setIconTopMargin(int value) { m_iconTopMargin = value; update(); }
    QString iconNormal() const { return m_iconNormal; }
    void setIconNormal(QString const& value) { m_iconNormal = value; update(); }
    QString iconHovered() const { return m_iconHovered; }
    void setIconHovered(QString const& value) { m_iconHovered = value; update(); }
    QString iconChecked() const { return m_iconChecked; }
    void setIconChecked(QString const& value) { m_iconChecked = value; update(); }
    QString iconDisabled() const { return m_iconDisabled; }
    void setIconDisabled(QString const& value) { m_iconDisabled = value; update(); }
    int lineWidth() const { return m_lineWidth; }
    void setLineWidth(int value) { m_lineWidth = value; update(); }
    QColor lineColorHovered() const { return m_lineColorHovered; }
    void setLineColorHovered(QColor const& value) { m_lineColorHovered = value; update(); }
    QColor lineColorChecked() const { return m_lineColorChecked; }
    void setLineColorChecked(QColor const& value) { m_lineColorChecked = value; update(); }

    bool isHovered() const { return m_hovered; }
    // The path of the picture drawn last.
    QString loadedIconPath() const { return m_loadedPath; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    int m_iconTopMargin = 0;
    QString m_iconNormal;
    QString m_iconHovered;
    QString m_iconChecked;
    QString m_iconDisabled;
    int m_lineWidth = 0;
    QColor m_lineColorHovered;
    QColor m_lineColorChecked;
    bool m_hovered = false;
    QString m_loadedPath;
    QImage m_image;
};

} // namespace FilmMaker
