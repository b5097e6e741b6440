#pragma once

#include <QFont>
#include <QFrame>

class QToolButton;

namespace Vorlix::Gui {

// Three toggles, bold, italic and underline (object names "bold", "italic", "underline"), that show and
// set the style of a font.
class FontStylePicker : public QFrame
{
    Q_OBJECT
public:
    explicit FontStylePicker(QWidget* parent = nullptr);
    ~FontStylePicker() override;

    // Shows the style of `font`; silent (no styleChanged).
    void setFont(QFont const& font);
    // `font` with the picker's bold, italic and underline; its other properties are kept.
    QFont apply(QFont const& font) const;

    bool isBold() const;
    bool isItalic() const;
    bool isUnderline() const;

signals:
    // The user toggled a style.
    void styleChanged();

private:
    QToolButton* m_bold;
    QToolButton* m_italic;
    QToolButton* m_underline;
};

} // namespace Vorlix::Gui
