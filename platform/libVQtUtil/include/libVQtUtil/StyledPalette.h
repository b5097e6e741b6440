#pragma once

#include <QColor>
#include <QWidget>

namespace Vorlix::Util {

// A widget that is never shown and carries the application palette as properties, so that the style
// sheet can set it ("Vorlix--Util--StyledPalette { qproperty-window: #202020; }"). Each colour the
// style sheet sets goes into the application palette.
class StyledPalette : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor window READ window WRITE setWindow)
    Q_PROPERTY(QColor windowText READ windowText WRITE setWindowText)
    Q_PROPERTY(QColor base READ base WRITE setBase)
    Q_PROPERTY(QColor text READ text WRITE setText)
    Q_PROPERTY(QColor button READ button WRITE setButton)
    Q_PROPERTY(QColor buttonText READ buttonText WRITE setButtonText)
    Q_PROPERTY(QColor highlight READ highlight WRITE setHighlight)
    Q_PROPERTY(QColor highlightedText READ highlightedText WRITE setHighlightedText)

public:
    explicit StyledPalette(QWidget* parent = nullptr);

    QColor window() const { return colour(QPalette::Window); }
    QColor windowText() const { return colour(QPalette::WindowText); }
    QColor base() const { return colour(QPalette::Base); }
    QColor text() const { return colour(QPalette::Text); }
    QColor button() const { return colour(QPalette::Button); }
    QColor buttonText() const { return colour(QPalette::ButtonText); }
    QColor highlight() const { return colour(QPalette::Highlight); }
    QColor highlightedText() const { return colour(QPalette::HighlightedText); }

    void setWindow(const QColor& c) { setColour(QPalette::Window, c); }
    void setWindowText(const QColor& c) { setColour(QPalette::WindowText, c); }
    void setBase(const QColor& c) { setColour(QPalette::Base, c); }
    void setText(const QColor& c) { setColour(QPalette::Text, c); }
    void setButton(const QColor& c) { setColour(QPalette::Button, c); }
    void setButtonText(const QColor& c) { setColour(QPalette::ButtonText, c); }
    void setHighlight(const QColor& c) { setColour(QPalette::Highlight, c); }
    void setHighlightedText(const QColor& c) { setColour(QPalette::HighlightedText, c); }

protected:
    bool event(QEvent* event) override;

private:
    QColor colour(QPalette::ColorRole role) const;
    void setColour(QPalette::ColorRole role, const QColor& colour);
};

} // namespace Vorlix::Util
