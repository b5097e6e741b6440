#pragma once

#include <QLayout>
#include <QWidget>

namespace Vorlix::Tarnwell::UI::Util {

struct ZeroContentsMarginPolicy
{
    static void Apply(QLayout* layout) { layout->setContentsMargins(0, 0, 0, 0); }
};

struct ZeroSpacingPolicy
{
    static void Apply(QLayout* layout) { layout->setSpacing(0); }
};

struct FixedSizeConstraintPolicy
{
    static void Apply(QLayout* layout) { layout->setSizeConstraint(QLayout::SetFixedSize); }
};

// Creates a layout of the given class on a widget and applies the policies in order.
template <class Layout, class... Policies> struct LayoutCreator
{
    Layout* operator()(QWidget* widget) const
    {
        auto* layout = new Layout(widget);
        (Policies::Apply(layout), ...);
        return layout;
    }
};

// A child widget of the pages' forms, found by its object name.
template <class W> W* CreateNamed(QWidget* parent, const char* name)
{
    auto* widget = new W(parent);
    widget->setObjectName(name);
    return widget;
}

} // namespace Vorlix::Tarnwell::UI::Util
