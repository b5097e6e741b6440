#pragma once

#include <libApplication/URLKeys.h>

#include <QString>

#include <functional>
#include <string>

class QObject;
class QUrl;

namespace Vorlix::App {

// Opening addresses: web and mail addresses through the desktop, the program's own "twm:" links
// in-process through the handler registered for them.
class ILinksOpener
{
public:
    // The scheme of the program's own links.
    static const char* const OwnScheme;

    virtual ~ILinksOpener() = default;

    // Opens an address in the user's browser or mail program.
    virtual bool OpenLink(const std::string& url) const = 0;
    // Opens a web or mail address through the desktop, or one of our own links in-process; false,
    // and logged, when it cannot. Any other address is refused.
    virtual bool OpenUrl(const QString& url) const;
    // Opens the address of a link key.
    virtual bool OpenUrl(URLKeys key) const = 0;

    // Our own links go to handler, called on owner's thread, for as long as owner lives; a null owner
    // unregisters. Without a handler they are refused: they never reach the desktop.
    static void SetOwnLinkHandler(QObject* owner, std::function<void(const QUrl&)> handler);
};

} // namespace Vorlix::App
