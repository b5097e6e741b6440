#pragma once

#include "gui/MainWindow.h"

#include <QObject>

#include <memory>

namespace Autotest {
class Object;
}
namespace Timeline {
class Object;
}

// Carries out the steps of an automated test that need the main window: opening the test project,
// adding the test files and waiting for their analysis, the preview checks and closing the editor.
class MainWindow::Autotester : public QObject
{
    Q_OBJECT
public:
    explicit Autotester(MainWindow* window);
    ~Autotester() override;

    // A test run is observed.
    bool isTestMode() const;
    void setTimeline(Timeline::Object const* timeline);
    // In test mode a failed load ends the test.
    void projectLoadFailed();

    void openProject(Autotest::Object const* test);
    void exitEditor(Autotest::Object const* test);
    void checkVideoEffects(Autotest::Object const* test);
    void checkTransitions(Autotest::Object const* test);
    void openFiles(Autotest::Object const* test);

private:
    class Impl;
    std::unique_ptr<Impl> d;
};
