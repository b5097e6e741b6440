#pragma once

class ExclusiveClient;
class QWidget;

// What the workspace's pages ask of the player's editing panels: a page that edits over the player
// registers its client of the player with the widget to show above the player while the client
// holds it.
class AbstractPlayerHelper
{
public:
    virtual ~AbstractPlayerHelper() = default;

    // The client then competes for the player; `widget` is shown while it holds it (neither is owned).
    virtual void registerClient(ExclusiveClient* client, QWidget* widget) = 0;
};
