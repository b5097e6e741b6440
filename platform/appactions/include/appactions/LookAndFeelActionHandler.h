#pragma once

#include <appactions/AbstractActionHandler.h>

#include <memory>
#include <string>

namespace Vorlix::App {

class LookAndFeelManager;

// Fills the menus whose "lafMenu" is "locale" with the available interface languages; picking one
// switches the look and feel to it and emits localeChanged.
class LookAndFeelActionHandler : public AbstractActionHandler
{
    Q_OBJECT
public:
    static const char* const LAF_MENU_TAG;
    static const char* const LOCALE_MENU;

    explicit LookAndFeelActionHandler(std::shared_ptr<LookAndFeelManager> lookAndFeel, QObject* parent = nullptr);
    ~LookAndFeelActionHandler() override;

    void handleMenu(QMenu* menu) override;
    void update() override;

signals:
    void localeChanged(const std::string& locale);

private:
    void fill(QMenu* menu);
    void choose(const std::string& locale);

    std::shared_ptr<LookAndFeelManager> m_lookAndFeel;
    QList<QMenu*> m_menus;
};

} // namespace Vorlix::App
