#pragma once

class QWidget;

// Connects the controls marked "statisticsEvent" so that their use is counted. Not built yet: it
// connects nothing.
class StatisticsWidgetsParser
{
public:
    static void parseWidgets(QWidget* root);
};
