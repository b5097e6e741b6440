#pragma once

#include <appactions/HotkeyHandler.h>

#include <QAction>
#include <QMap>

namespace Vorlix::App {

// Gives every parsed action (and button) whose "hotkeyTag" names a tag of the table that tag's key
// sequences; "hotkeyContextTag" = "application" makes the shortcut work in every window.
class HotkeyActionHandler : public AbstractActionHandler, public HotkeyHandler<QAction>
{
    Q_OBJECT
public:
    explicit HotkeyActionHandler(QObject* parent = nullptr);
    ~HotkeyActionHandler() override;

    void handleAction(QAction* action) override;
    void handleButton(QAbstractButton* button) override;
    void setHotkeys(const HotkeyTable& table) override;

private:
    QList<QAction*> m_actions;
};

} // namespace Vorlix::App
