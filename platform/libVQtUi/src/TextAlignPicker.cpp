#include "libVQtUi/TextAlignPicker.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace Vorlix::Gui {

namespace {

struct Choice
{
    Qt::Alignment alignment;
    char const* name;
    char const* text;
    char const* tip;
};

Choice const choices[] = {
    {Qt::AlignLeft, "alignLeft", QT_TRANSLATE_NOOP("Vorlix::Gui::TextAlignPicker", "Left"),
        QT_TRANSLATE_NOOP("Vorlix::Gui::TextAlignPicker", "Align left")},
    {Qt::AlignHCenter, "alignCenter", QT_TRANSLATE_NOOP("Vorlix::Gui::TextAlignPicker", "Center"),
        QT_TRANSLATE_NOOP("Vorlix::Gui::TextAlignPicker", "Center")},
    {Qt::AlignRight, "alignRight", QT_TRANSLATE_NOOP("Vorlix::Gui::TextAlignPicker", "Right"),
        QT_TRANSLATE_NOOP("Vorlix::Gui::TextAlignPicker", "Align right")},
    {Qt::AlignJustify, "alignJustify", QT_TRANSLATE_NOOP("Vorlix::Gui::TextAlignPicker", "Justify"),
        QT_TRANSLATE_NOOP("Vorlix::Gui::TextAlignPicker", "Justify")},
};

Qt::Alignment horizontal(Qt::Alignment alignment)
{
    Qt::Alignment const h = alignment & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignJustify)
        return Qt::AlignJustify;
    if (h & Qt::AlignHCenter)
        return Qt::AlignHCenter;
    if (h & (Qt::AlignRight | Qt::AlignTrailing))
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

} // namespace

TextAlignPicker::TextAlignPicker(QWidget* parent)
    : QFrame(parent)
    , m_group(new QButtonGroup(this))
{
    // Also for queued connections and signal spies.
    qRegisterMetaType<Qt::Alignment>("Qt::Alignment");
    m_group->setExclusive(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    int id = 0;
    for (Choice const& choice : choices) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(choice.name));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setText(tr(choice.text));
        button->setToolTip(tr(choice.tip));
        layout->addWidget(button);
        m_group->addButton(button, id++);
    }
    m_group->button(0)->setChecked(true);
    // idClicked comes from the user only.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int index) {
        Qt::Alignment const chosen = choices[index].alignment;
        if (chosen == m_alignment)
            return;
        m_alignment = chosen;
        emit alignmentChanged(m_alignment);
    });
}

TextAlignPicker::~TextAlignPicker() = default;

Qt::Alignment TextAlignPicker::alignment() const
{
    return m_alignment;
}

void TextAlignPicker::setAlignment(Qt::Alignment alignment)
{
    m_alignment = horizontal(alignment);
    for (int i = 0; i < int(std::size(choices)); ++i) {
        if (choices[i].alignment == m_alignment)
            m_group->button(i)->setChecked(true);
    }
}

} // namespace Vorlix::Gui
