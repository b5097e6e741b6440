#include "VPageStack.h"

VPageStack::VPageStack(QWidget* parent)
    : QStackedWidget(parent)
{ }

void VPageStack::takePages()
{
    // Stacking lowers each page hidden behind the first, which reorders the children: walk a copy.
    QObjectList const made = children();
    for (QObject* child : made) {
        auto* page = qobject_cast<QWidget*>(child);
        if (page && !page->isWindow() && indexOf(page) < 0)
            addWidget(page);
    }
}
