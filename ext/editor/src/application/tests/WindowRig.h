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

// The real main window over the rig, with file dialogs that answer nothing.
class WindowFixture : public Fixture
{
protected:
    WindowFixture() { Settings::setProjectPath(path()); }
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

    WindowRig rig;
    std::unique_ptr<MainWindow> window;
};

} // namespace ShellTest
