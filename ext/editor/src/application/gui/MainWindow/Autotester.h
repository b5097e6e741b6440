#pragma once

#include "gui/MainWindow.h"

#include <QObject>

namespace Timeline {
class Object;
}

// Carries out the steps of an automated test that need the main window. Not built in full yet: it
// tells whether an automated test runs (the command line's test mode) and keeps the timeline.
class MainWindow::Autotester : public QObject
{
    Q_OBJECT
public:
    explicit Autotester(MainWindow* window);
    ~Autotester() override;

    bool isTestMode() const;
    void setTimeline(Timeline::Object const* timeline) { m_timeline = timeline; }
    Timeline::Object const* timeline() const { return m_timeline; }
    void projectLoadFailed();
    int loadFailures() const { return m_loadFailures; }

private:
    Timeline::Object const* m_timeline = nullptr;
    int m_loadFailures = 0;
};
