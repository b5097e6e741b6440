#pragma once

#include <appactions/AbstractActionHandler.h>

namespace Vorlix::App {

// Shows only the entries of the running platform: an entry whose "platformTag" names another
// platform ("mac" here; this platform takes the "win" layout) is hidden. Entries tagged
// "macSpecificTag" carry macOS commands that have no counterpart here.
class PlatformActionHandler : public AbstractActionHandler
{
    Q_OBJECT
public:
    static const char* const PLATFORM_TAG;
    static const char* const MAC_SPECIFIC_TAG;
    // The "platformTag" value of this platform's entries.
    static const char* const CURRENT_PLATFORM;

    explicit PlatformActionHandler(QObject* parent = nullptr);

    void handleMenuBar(QMenuBar* menuBar) override;
    void handleMenu(QMenu* menu) override;
    void handleAction(QAction* action) override;
    void handleButton(QAbstractButton* button) override;

    // Whether an object with this "platformTag" value belongs on this platform (empty: everywhere).
    static bool belongsHere(const QString& platformTag);
};

} // namespace Vorlix::App
