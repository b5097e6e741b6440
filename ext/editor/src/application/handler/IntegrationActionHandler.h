#pragma once

#include <appactions/AbstractActionHandler.h>

// Buttons tagged "integrationTag" start a companion tool: "brightloom" the video-capture tool,
// "tarnwell" the screen-capture tool.
class IntegrationActionHandler : public Vorlix::App::AbstractActionHandler
{
    Q_OBJECT
public:
    static char const* const INTEGRATION_TAG;
    static char const* const ACTION_BRIGHTLOOM;
    static char const* const ACTION_TARNWELL;

    explicit IntegrationActionHandler(QObject* parent = nullptr);

    void handleButton(QAbstractButton* button) override;

public slots:
    void runBrightloom();
    void runTarnwell();
};
