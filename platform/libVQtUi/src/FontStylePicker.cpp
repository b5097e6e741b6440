#include "libVQtUi/FontStylePicker.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

namespace Vorlix::Gui {

namespace {

QToolButton* makeToggle(
    QWidget* parent, QString const& name, QString const& text, QString const& tip, void (QFont::*style)(bool))
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setText(text);
    button->setToolTip(tip);
    QFont font = button->font();
    (font.*style)(true);
    button->setFont(font);
    return button;
}

} // namespace

FontStylePicker::FontStylePicker(QWidget* parent)
    : QFrame(parent)
{
    m_bold = makeToggle(this, QStringLiteral("bold"), tr("B"), tr("Bold"), &QFont::setBold);
    m_italic = makeToggle(this, QStringLiteral("italic"), tr("I"), tr("Italic"), &QFont::setItalic);
    m_underline = makeToggle(this, QStringLiteral("underline"), tr("U"), tr("Underline"), &QFont::setUnderline);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (QToolButton* button : {m_bold, m_italic, m_underline}) {
        layout->addWidget(button);
        // clicked comes from the user only, not from setChecked.
        connect(button, &QToolButton::clicked, this, &FontStylePicker::styleChanged);
    }
}

FontStylePicker::~FontStylePicker() = default;

void FontStylePicker::setFont(QFont const& font)
{
    m_bold->setChecked(font.bold());
    m_italic->setChecked(font.italic());
    m_underline->setChecked(font.underline());
}

QFont FontStylePicker::apply(QFont const& font) const
{
    QFont styled(font);
    styled.setBold(isBold());
    styled.setItalic(isItalic());
    styled.setUnderline(isUnderline());
    return styled;
}

bool FontStylePicker::isBold() const
{
    return m_bold->isChecked();
}

bool FontStylePicker::isItalic() const
{
    return m_italic->isChecked();
}

bool FontStylePicker::isUnderline() const
{
    return m_underline->isChecked();
}

} // namespace Vorlix::Gui
