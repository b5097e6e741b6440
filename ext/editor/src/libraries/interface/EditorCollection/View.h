#pragma once

#include "EditorCollection/ContainerViewBase.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

namespace EditorCollection {

// The view of catalogue containers that tells what a change did to the items, the categories,
// the statuses and the item categories. Descriptions, previews, ids and new categories report
// none of its hooks.
template <class T> class View : public ContainerViewBase<Container<T>>
{
public:
    View() = default;
    ~View() override = default;

protected:
    using ContainerViewBase<Container<T>>::changed;
    using ContainerViewBase<Container<T>>::changedBy;
    // An item filed in place: the same hooks as a change with its previous state, but for the two that take
    // that state.
    void changedBy(Container<T> const* container, ItemRegistration<T> const& changes) override
    {
        itemsChanged(container);
        if (!changes.wasListed)
            itemsAdded({changes.item});
        if (changes.statusChanged(*container))
            itemStatusChanged(changes.item);
        if (changes.categoriesChanged(*container))
            itemCategoriesChanged();
        this->changed(container);
        this->changed();
    }

    void changed(Container<T> const* container, Container<T> const* before, Container<T> const* after) override
    {
        if (before->items != after->items) {
            itemsChanged(container);
            std::deque<T const*> const added = missingFrom(after->items, before->items);
            if (!added.empty())
                itemsAdded(added);
            std::deque<T const*> const removed = missingFrom(before->items, after->items);
            if (!removed.empty())
                itemsRemoved(removed);
        }
        if (before->categories != after->categories)
            categoriesChanged();
        if (before->item2status != after->item2status)
            itemsStatusChanged();
        if (before->item2categories != after->item2categories)
            itemCategoriesChanged();
    }

    virtual void itemsChanged(Container<T> const*) { }
    virtual void itemsAdded(std::deque<T const*> const&) { }
    virtual void itemsRemoved(std::deque<T const*> const&) { }
    virtual void categoriesChanged() { }
    virtual void itemsStatusChanged() { }
    // The status of this item alone changed.
    virtual void itemStatusChanged(T const*) { itemsStatusChanged(); }
    virtual void itemCategoriesChanged() { }

private:
    // The items of `from`, in its order, that do not occur in `other`. A package registers its items one
    // by one into collections of a thousand, so this stays linear.
    static std::deque<T const*> missingFrom(std::deque<T const*> const& from, std::deque<T const*> const& other)
    {
        // Most changes append or drop items at the end.
        if (from.size() >= other.size() && std::equal(other.begin(), other.end(), from.begin()))
            return std::deque<T const*>(from.begin() + std::ptrdiff_t(other.size()), from.end());
        if (from.size() <= other.size() && std::equal(from.begin(), from.end(), other.begin()))
            return {};
        std::unordered_set<T const*> const known(other.begin(), other.end());
        std::deque<T const*> result;
        for (T const* item : from) {
            if (!known.count(item))
                result.push_back(item);
        }
        return result;
    }
};

} // namespace EditorCollection
