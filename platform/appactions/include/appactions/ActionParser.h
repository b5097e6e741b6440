#pragma once

#include <appactions/AbstractActionHandler.h>

#include <QList>
#include <QObject>

namespace Vorlix::App {

// Hands parsed controls to the registered handlers whose tags they carry, in registration order.
class ActionParser : public QObject
{
    Q_OBJECT
public:
    explicit ActionParser(QObject* parent = nullptr);
    ~ActionParser() override;

    // The parser becomes the handler's Qt parent.
    void addHandler(AbstractActionHandler* handler);
    const QList<AbstractActionHandler*>& handlers() const { return m_handlers; }
    template <class H> H* handler() const
    {
        for (AbstractActionHandler* h : m_handlers) {
            if (auto* found = dynamic_cast<H*>(h))
                return found;
        }
        return nullptr;
    }

    // The bar, every menu below it (recursively) and their actions.
    void parseMenuBar(QMenuBar* menuBar);
    // The menu, its actions and its submenus.
    void parseMenu(QMenu* menu);
    void parseActions(const QList<QAction*>& actions);
    // The action, and its menu when it has one.
    void parseAction(QAction* action);
    void parseButton(QAbstractButton* button);
    // update() on every handler.
    void update();

private:
    void dispatch(QObject* object);

    QList<AbstractActionHandler*> m_handlers;
};

} // namespace Vorlix::App
