#pragma once

#include <QObject>
#include <QStringList>

class QAbstractButton;
class QAction;
class QMenu;
class QMenuBar;

namespace Vorlix::App {

// Holds the names of the dynamic properties ("tags") through which controls ask for a handler.
class TagsProvider
{
public:
    virtual ~TagsProvider() = default;

    const QStringList& tags() const { return m_tags; }
    // Whether the object carries one of the tags as a dynamic property (with any value, empty too).
    bool carriesTag(const QObject* object) const;

protected:
    void addTag(const QString& tag);

private:
    QStringList m_tags;
};

// A handler of the action parser: it acts on the menu bars, menus, actions and buttons that carry
// one of its tags.
class AbstractActionHandler : public QObject, public virtual TagsProvider
{
    Q_OBJECT
public:
    explicit AbstractActionHandler(QObject* parent = nullptr);
    ~AbstractActionHandler() override;

    // Hands the object to the operation of its kind.
    virtual void handle(QObject* object);
    // Refreshes what the handler shows (menus it fills); nothing by default.
    virtual void update();
    virtual void handleMenuBar(QMenuBar* menuBar);
    virtual void handleMenu(QMenu* menu);
    virtual void handleAction(QAction* action);
    virtual void handleButton(QAbstractButton* button);
};

} // namespace Vorlix::App
