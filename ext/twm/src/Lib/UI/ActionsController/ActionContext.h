#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>

namespace Vorlix::TW::UI::Action {

// What an action is made from. The text function is asked again whenever the language changes;
// an empty shortcut means none.
struct ActionContext {
    ActionContext() = default;
    ActionContext(const QString& actionId, const std::function<QString()>& actionText,
        const QKeySequence& actionShortcut = QKeySequence())
        : id(actionId)
        , text(actionText)
        , shortcut(actionShortcut)
    {
    }

    QString id;
    std::function<QString()> text;
    QKeySequence shortcut;
};

} // namespace Vorlix::TW::UI::Action
