#pragma once

#include <QObject>
#include <QString>

namespace Vorlix::App {
class Application;
}

// Turns a control's "linkTag" into the address of its link key: "KEY" asks for "KEY_menu",
// "KEY_SRC_source" for "KEY_source".
class KWLinkResolver : public QObject
{
    Q_OBJECT
public:
    static char const* const SRC_DELIMETER;
    static char const* const URL_SRC_MENU;

    explicit KWLinkResolver(Vorlix::App::Application* application);

    // The link key name of a tag.
    static QString keyName(QString const& linkTag);
    // The address the links manager gives for the tag's key.
    QString resolve(QString const& linkTag) const;

private:
    Vorlix::App::Application* m_application;
};
