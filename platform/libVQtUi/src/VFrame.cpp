#include "libVQtUi/VFrame.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>

namespace {

bool isBox(const QLayout* layout, bool horizontal)
{
    const auto* box = qobject_cast<const QBoxLayout*>(layout);
    if (!box)
        return false;
    const bool isHorizontal
        = box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft;
    return isHorizontal == horizontal;
}

} // namespace

VFrame::VFrame(QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags)
{ }

int VFrame::layoutMargin() const
{
    const QLayout* l = layout();
    if (!l)
        return -1;
    const QMargins m = l->contentsMargins();
    return m.left() == m.right() && m.left() == m.top() && m.left() == m.bottom() ? m.left() : -1;
}

void VFrame::setLayoutMargin(int margin)
{
    if (QLayout* l = layout())
        l->setContentsMargins(margin, margin, margin, margin);
}

#define VFRAME_MARGIN(Name, Side)                                                                                      \
    int VFrame::layoutMargin##Name() const                                                                             \
    {                                                                                                                  \
        const QLayout* l = layout();                                                                                   \
        return l ? l->contentsMargins().Side() : -1;                                                                   \
    }                                                                                                                  \
    void VFrame::setLayoutMargin##Name(int margin)                                                                     \
    {                                                                                                                  \
        if (QLayout* l = layout()) {                                                                                   \
            QMargins m = l->contentsMargins();                                                                         \
            m.set##Name(margin);                                                                                       \
            l->setContentsMargins(m);                                                                                  \
        }                                                                                                              \
    }

VFRAME_MARGIN(Left, left)
VFRAME_MARGIN(Right, right)
VFRAME_MARGIN(Top, top)
VFRAME_MARGIN(Bottom, bottom)

#undef VFRAME_MARGIN

int VFrame::layoutSpacing() const
{
    const QLayout* l = layout();
    return l ? l->spacing() : -1;
}

void VFrame::setLayoutSpacing(int spacing)
{
    if (QLayout* l = layout())
        l->setSpacing(spacing);
}

int VFrame::layoutHSpacing() const
{
    const QLayout* l = layout();
    if (const auto* grid = qobject_cast<const QGridLayout*>(l))
        return grid->horizontalSpacing();
    if (const auto* form = qobject_cast<const QFormLayout*>(l))
        return form->horizontalSpacing();
    if (isBox(l, true))
        return l->spacing();
    return -1;
}

void VFrame::setLayoutHSpacing(int spacing)
{
    QLayout* l = layout();
    if (auto* grid = qobject_cast<QGridLayout*>(l))
        grid->setHorizontalSpacing(spacing);
    else if (auto* form = qobject_cast<QFormLayout*>(l))
        form->setHorizontalSpacing(spacing);
    else if (isBox(l, true))
        l->setSpacing(spacing);
}

int VFrame::layoutVSpacing() const
{
    const QLayout* l = layout();
    if (const auto* grid = qobject_cast<const QGridLayout*>(l))
        return grid->verticalSpacing();
    if (const auto* form = qobject_cast<const QFormLayout*>(l))
        return form->verticalSpacing();
    if (isBox(l, false))
        return l->spacing();
    return -1;
}

void VFrame::setLayoutVSpacing(int spacing)
{
    QLayout* l = layout();
    if (auto* grid = qobject_cast<QGridLayout*>(l))
        grid->setVerticalSpacing(spacing);
    else if (auto* form = qobject_cast<QFormLayout*>(l))
        form->setVerticalSpacing(spacing);
    else if (isBox(l, false))
        l->setSpacing(spacing);
}
