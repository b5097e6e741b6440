#include "Application.h"
#include "MainGuard.h"
#include "gui/MainWindow.h"
#include "tool/GenerateProjectStub.h"
#include "util/IPC/Controller.h"

#include "Autotest/Controller.h"
#include "BeatDetection/Controller.h"
#include "Capture/Controller.h"
#include "Capture/CountDownController.h"
#include "Composition/Controller.h"
#include "Connection/Synchronizer.h"
#include "Core/ExecutorFactory.h"
#include "Device/Controller.h"
#include "Editor/Controller.h"
#include "EditorCollection/Controller.h"
#include "Filesystem.h"
#include "FilmStrip/Controller.h"
#include "FreezeFrame/Controller.h"
#include "Import/Object.h"
#include "Media/Controller.h"
#include "MediaSource/SourceController.h"
#include "Overlay/Preset.h"
#include "Package/Controller.h"
#include "PersistentCollection/PersistentItemController.h"
#include "Playback/Controller.h"
#include "Preview/Controller.h"
#include "Resource/Controller.h"
#include "Ruler/Controller.h"
#include "Settings.h"
#include "Slideshow/Controller.h"
#include "Stabilization/Controller.h"
#include "Stabilization/ExecutorFactory.h"
#include "State/Controller.h"
#include "Statistics/Controller.h"
#include "Task/Controller.h"
#include "Timeline/Controller.h"
#include "Transition/Object.h"
#include "Effect/Object.h"
#include "Media/FileTarget.h"
#include "VideoAnalysis/Controller.h"
#include "Workaround.h"
#include "effects/Register.h"
#include "imports/Register.h"
#include "overlays/Register.h"
#include "transitions/Register.h"

#include <appactions/SingleInstance.h>
#include <corebase/ScopedFunctionCall.h>
#include <corebase/StackDebugInfo.h>
#include <crashreport/CrashTracker.h>
#include <libApplication/ICustomizationManager.h>
#include <libApplication/Platform.h>
#include <libApplication/TerminationSignal.h>
#include <libVQtUtil/StyledPalette.h>

#include <QCoreApplication>
#include <QPointer>
#include <QScreen>

#include <glog/logging.h>

#include <malloc.h>

#include <optional>

namespace {

int runEditor(int& argc, char** argv)
{
    Application application(argc, argv);
    // A restart to switch the OpenGL implementation is under way.
    if (application.IsQuitting())
        return 2;
    Vorlix::App::QuitOnTerminationSignal();

    QString const id = QString::fromUtf8(application.GetCustomizationManager()->GetSingleInstanceId().c_str());
    Vorlix::App::SingleInstance guard(id);
    if (guard.isOtherInstanceRunning()) {
        Vorlix::App::OtherInstancesHandler others(id);
        if (!guard.waitForOtherInstance(2000)) {
            others.processInstances();
            if (others.isStopped())
                return 1;
            if (!guard.waitForOtherInstance(100000))
                return 1;
        }
    }

    if (Vorlix::GenerateProjectStub(QCoreApplication::arguments()))
        return 0;

    Vorlix::Util::StyledPalette palette;
    Connection::Synchronizer synchronizer;
    Core::ExecutorFactory coreFactory;
    Stabilization::ExecutorFactory stabilizationFactory;
    Task::Controller tasks;
    Device::Controller devices;
    Media::Controller media(&coreFactory, &coreFactory, &coreFactory);
    Resource::Controller resources;
    Playback::Controller playbacks;
    Composition::Controller compositions;
    State::Controller states(true);
    Statistics::Controller statistics;
    Preview::Controller<Transition::Object> transitionPreviews;
    Preview::Controller<Overlay::Preset> overlayPreviews;
    Preview::Controller<Effect::Object> effectPreviews;
    Preview::Controller<Import::Object> importPreviews;
    Preview::Controller<Media::FileTarget> filePreviews;
    Preview::Controller<Animation::TransformationEnvelope> envelopePreviews;
    EditorCollection::Controller<Transition::Object> transitionCollection;
    EditorCollection::Controller<Overlay::Preset> overlayCollection;
    EditorCollection::Controller<Effect::Object> effectCollection;
    EditorCollection::Controller<Import::Object> importCollection;
    Timeline::Controller timelines;
    Slideshow::Controller slideshows;
    Media::SourceController sources;
    Capture::Controller captures;
    Capture::CountDownController countDowns;
    IPC::Controller::instance();
    Vorlix::Core::ScopedFunctionCall ipcGuard([] { IPC::Controller::destroy(); });
    Stabilization::Controller stabilizations(&stabilizationFactory);
    FreezeFrame::Controller freezeFrames;
    BeatDetection::Controller beatDetections;
    Ruler::Controller rulers;
    Autotest::Controller autotests;
    Editor::Controller editors;
    // The user's own titles are the only ones the title catalogue's "Delete" may remove.
    EditorCollection::PersistentItemController<Overlay::Preset> userOverlays({Settings::userOverlaysPath()});
    EditorCollection::PersistentItemController<Import::Object> userImports;
    VideoAnalysis::Controller videoAnalysis;
    FilmStrip::Controller filmStrips;
    // Made once the built-in catalogues are registered (after the first paint): the deployed packages it loads
    // add their categories after the stock ones.
    std::optional<Package::Controller> packages;

    QStringList const recent = Filesystem::recentProjects();
    states.lastProject = Types::String(recent.isEmpty() ? QString() : recent.first());

    for (QObject* controller : {static_cast<QObject*>(&tasks), static_cast<QObject*>(&media),
             static_cast<QObject*>(&playbacks)}) {
        QObject::connect(controller, SIGNAL(isBusy()), &application, SLOT(senderIsBusy()));
        QObject::connect(controller, SIGNAL(isIdle()), &application, SLOT(senderIsIdle()));
    }

    auto* window = new MainWindow;
    QPointer<MainWindow> const openWindow = window;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_AlwaysShowToolTips);
    application.SetMainWindow(window);
    QObject::connect(window, &MainWindow::windowReady, &application, &Application::startAutoTest);
    guard.setHandOverHandler([&application](QString const& folder, QStringList const& arguments) {
        return application.handOver(folder, arguments);
    });

    Transition::Register();
    Effect::Register();
    // The title, callout and sticker catalogues, and the import items (the first picture shows the import page's
    // buttons in their place), are not in the first picture: they fill right after it, before the start sequence (a
    // project, a package) can use them. The import categories are listed on that page from the start.
    QObject::connect(window, &MainWindow::firstPaintDone, &application, [&packages] {
        Overlay::Register();
        Import::RegisterItems();
        if (!packages)
            packages.emplace();
    });
    Import::RegisterCategories();

    if (!application.IsStarted())
        application.Start();
    window->restoreSettings();
    if (application.GetLaunchType() == 1) {
        QRect frame = window->frameGeometry();
        if (QScreen* screen = QGuiApplication::primaryScreen())
            frame.moveCenter(screen->geometry().center());
        window->setGeometry(frame);
    }
    window->show();
    int result = Vorlix::App::TerminationRequested() ? 0 : application.exec();
    guard.setHandOverHandler({});
    // Left without closing (a termination signal): the window goes before the controllers it observes.
    delete openWindow.data();
    // A test run is judged by its log, and a failed one must not look like a pass.
    if (result == 0 && application.hasTestFailed())
        result = 1;
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    // Each worker thread (decoders, previews, media opening) would get a malloc arena of its own, and what it freed
    // would stay resident for that thread alone: a few shared arenas reuse it (a 500-clip project peaks ~50 MB lower).
    mallopt(M_ARENA_MAX, 4);
    if (Vorlix::App::Application::CheckRunnedInstaller())
        return 0;
    FLAGS_logtostderr = true;
    google::InitGoogleLogging(argv[0]);
    Vorlix::Core::StackDebugInfo::Descr scope("../ext/editor/src/application/main", "main");
    Workaround::System::apply();
    Workaround::DPI::apply();
    Vorlix::CrashTracker::Initialize();
    Vorlix::App::UseDesktopOpenGL();
    // The player's video window is a native window among alien widgets. Qt makes every sibling of a
    // widget native once that widget asks for a native window (a dialog's window id does); those
    // siblings would then lie over the video window and hide its picture for good.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    // No widget draws through OpenGL (the video windows are windows of their own): each widget window, the
    // timeline's embedded track headers among them, then takes a plain visual instead of a search through
    // every GL configuration of the display.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    return MainGuard::run([&] { return runEditor(argc, argv); });
}
