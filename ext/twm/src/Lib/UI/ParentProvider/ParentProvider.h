#pragma once

#include <memory>

class QWidget;

namespace Vorlix::Tarnwell::UI {

// The window that dialogs open over: the last one pushed that still lives. Windows push themselves when
// they come forward and remove themselves when they go away. GUI thread only.
class ParentProvider
{
public:
    ParentProvider();
    ~ParentProvider();
    ParentProvider(const ParentProvider&) = delete;
    ParentProvider& operator=(const ParentProvider&) = delete;

    // Puts widget on top; a widget already on the stack moves there.
    void PushParent(QWidget* widget);
    // Drops every entry of widget (null: every destroyed one), then destroyed widgets from the top.
    void RemoveParent(QWidget* widget);
    // The top widget; null when the stack is empty or the top widget is gone.
    QWidget* GetParent() const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::Tarnwell::UI
