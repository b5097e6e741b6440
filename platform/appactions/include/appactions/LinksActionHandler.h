#pragma once

#include <appactions/AbstractActionHandler.h>

#include <functional>

namespace Vorlix::App {

// Opens, when an action or button tagged "linkTag" is triggered, the address that the resolver
// gives for the tag's value.
class LinksActionHandler : public AbstractActionHandler
{
    Q_OBJECT
public:
    static const char* const LINK_TAG;
    using Resolver = std::function<QString(const QString& linkTag)>;

    explicit LinksActionHandler(Resolver resolver, QObject* parent = nullptr);

    void handleAction(QAction* action) override;
    void handleButton(QAbstractButton* button) override;

    // The address for a tag; empty when the resolver knows none.
    QString resolve(const QString& linkTag) const;
    // Opens the tag's address through the application's links manager.
    bool open(const QString& linkTag) const;

private:
    Resolver m_resolver;
};

} // namespace Vorlix::App
