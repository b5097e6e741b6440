#include "UI/ParentProvider/ParentProvider.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace Vorlix::Tarnwell::UI {

class ParentProvider::Impl
{
public:
    // The first entry is the top. A destroyed widget leaves a null entry until the next removal.
    QList<QPointer<QWidget>> stack;
};

ParentProvider::ParentProvider()
    : m_impl(std::make_unique<Impl>())
{
}

ParentProvider::~ParentProvider() = default;

void ParentProvider::PushParent(QWidget* widget)
{
    RemoveParent(widget);
    m_impl->stack.prepend(QPointer<QWidget>(widget));
}

void ParentProvider::RemoveParent(QWidget* widget)
{
    auto& stack = m_impl->stack;
    stack.erase(std::remove_if(stack.begin(), stack.end(),
                    [widget](const QPointer<QWidget>& entry) { return entry.data() == widget; }),
        stack.end());
    while (!stack.isEmpty() && stack.first().isNull())
        stack.removeFirst();
}

QWidget* ParentProvider::GetParent() const
{
    return m_impl->stack.isEmpty() ? nullptr : m_impl->stack.first().data();
}

} // namespace Vorlix::Tarnwell::UI
