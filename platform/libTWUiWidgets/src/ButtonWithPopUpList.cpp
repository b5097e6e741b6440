#include "libTWUiWidgets/ButtonWithPopUpList.h"

#include <QAction>
#include <QMenu>
#include <QVector>

namespace Vorlix::Tarnwell {

class ButtonWithPopUpList::Impl
{
public:
    explicit Impl(ButtonWithPopUpList& owner)
        : menu(new QMenu(&owner))
    { }

    QMenu* menu;
    QVector<QAction*> items;
    QAction* current = nullptr;
};

ButtonWithPopUpList::ButtonWithPopUpList(QWidget* parent)
    : QToolButton(parent)
    , d(std::make_unique<Impl>(*this))
{
    setMenu(d->menu);
    setPopupMode(QToolButton::InstantPopup);
    connect(d->menu, &QMenu::triggered, this, [this](QAction* action) {
        const int index = d->items.indexOf(action);
        if (index >= 0)
            SetCurrentIndex(index);
    });
}

ButtonWithPopUpList::~ButtonWithPopUpList() = default;

void ButtonWithPopUpList::Clear()
{
    const bool hadCurrent = d->current != nullptr;
    d->current = nullptr;
    for (QAction* action : d->items)
        delete action;
    d->items.clear();
    if (hadCurrent)
        emit CurrentIndexChanged(-1);
}

void ButtonWithPopUpList::AppendItem(const QString& text, const QVariant& data)
{
    auto* action = new QAction(text, d->menu);
    action->setCheckable(true);
    action->setData(data);
    d->menu->addAction(action);
    d->items.push_back(action);
}

void ButtonWithPopUpList::RemoveItem(int index)
{
    if (index < 0 || index >= d->items.size())
        return;
    const int before = CurrentIndex();
    QAction* removed = d->items.takeAt(index);
    if (removed == d->current) {
        // Like a combo box: the entry that takes its place, or the one before it at the end.
        d->current = d->items.isEmpty() ? nullptr : d->items.at(std::min(index, int(d->items.size()) - 1));
        if (d->current)
            d->current->setChecked(true);
    }
    delete removed;
    const int after = CurrentIndex();
    if (before != after || before == index)
        emit CurrentIndexChanged(after);
}

void ButtonWithPopUpList::SetCurrentIndex(int index)
{
    QAction* next = index >= 0 && index < d->items.size() ? d->items.at(index) : nullptr;
    if (next == d->current) {
        // Choosing the current entry again toggled its mark off.
        if (next)
            next->setChecked(true);
        return;
    }
    if (d->current)
        d->current->setChecked(false);
    d->current = next;
    if (next)
        next->setChecked(true);
    emit CurrentIndexChanged(CurrentIndex());
}

int ButtonWithPopUpList::CurrentIndex() const
{
    return d->current ? d->items.indexOf(d->current) : -1;
}

int ButtonWithPopUpList::Count() const
{
    return d->items.size();
}

QVariant ButtonWithPopUpList::ItemData(int index) const
{
    return index >= 0 && index < d->items.size() ? d->items.at(index)->data() : QVariant();
}

QString ButtonWithPopUpList::ItemText(int index) const
{
    return index >= 0 && index < d->items.size() ? d->items.at(index)->text() : QString();
}

QVariant ButtonWithPopUpList::CurrentData() const
{
    return d->current ? d->current->data() : QVariant();
}

} // namespace Vorlix::Tarnwell
