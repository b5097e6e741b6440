#pragma once

#include "ShellTestSupport.h"

#include "gui/MainWindow.h"

#include "Composition/Controller.h"
#include "Connection/Synchronizer.h"
#include "Core/ExecutorFactory.h"
#include "Effect/Helper.h"
#include "Media/Controller.h"
#include "MediaSource/SourceController.h"
#include "Resource/Controller.h"
#include "Settings.h"
#include "State/Controller.h"
#include "Task/Controller.h"
#include "Timeline/Controller.h"

#include <libApplication/Application.h>
#include <libVQtUi/StandardDialogs.h>
#include <mediahub/CoreManager.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace ShellTest {

// The controllers a main window works with, without the player devices.
struct WindowRig
{
    WindowRig() { Vorlix::Core::CoreManager::Instance().Initialize({}, Vorlix::Core::PluginManager()); }
    Connection::Synchronizer links;
    Core::ExecutorFactory factory;
    Task::Controller tasks;
    Media::Controller media {&factory, &factory, &factory};
    Resource::Controller resources;
    Composition::Controller compositions;
    State::Controller states {false};
    Effect::Helper effects;
    Timeline::Controller timelines;
    Media::SourceController sources;
};

// Waits for the program's start step, which follows the shown window's first paint by half a second. A modal
// window it opens fails the case and is closed, where it would wait for ever. The bound only catches a hang.
inline bool waitForStart(MainWindow& window)
{
    bool started = false;
    QObject context;
    QObject::connect(&window, &MainWindow::windowReady, &context, [&] { started = true; });
    QTimer guard;
    guard.setInterval(100);
    QObject::connect(&guard, &QTimer::timeout, &context, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a modal window at the start: " << modal->metaObject()->className();
            modal->close();
        }
    });
    guard.start();
    return spinUntil([&] { return started; }, 60000);
}

// The real main window over the rig, with file dialogs that answer nothing.
class WindowFixture : public Fixture
{
protected:
    WindowFixture()
    {
        Settings::setProjectPath(path());
        // The start dialog is modal and comes half a second after the window's first paint: switched
        // off as a user can, or a case still running then waits for an answer nobody gives.
        Settings::setDontShowStartDialog(true);
    }
    ~WindowFixture() override
    {
        window.reset();
        settle();
    }

    void makeWindow()
    {
        window = std::make_unique<MainWindow>();
        Vorlix::App::Application::SetMainWindow(window.get());
        window->restoreSettings();
        settle();
    }

    // Lets the program's start step run, which follows the shown window's first paint (an autosave's
    // question, the new project), so that it does not come in the middle of a case.
    bool waitForStart() { return ShellTest::waitForStart(*window); }

    WindowRig rig;
    std::unique_ptr<MainWindow> window;
};

} // namespace ShellTest
