#pragma once

#include "PubSub/Publisher.h"
#include "Statistics/Notifications.h"

#include <string>

class QWidget;

// Connects the controls marked "statisticsEvent" so that each counted click tells the usage
// statistics its event name.
class StatisticsWidgetsParser
{
public:
    class Sender : public PubSub::Publisher<Statistics::WidgetInteractionNotification>
    {
    public:
        Sender();
        void sendWidgetInteracted(std::string const& name);
    };

    // The root and all its descendant widgets; parsing a tree twice counts its clicks twice.
    static void parseWidgets(QWidget* root);
    static void parseWidget(QWidget* widget);
};
