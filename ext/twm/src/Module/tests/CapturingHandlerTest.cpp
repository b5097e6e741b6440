#include "Module/CapturingHandler.h"
#include "Lib/Util/App/tests/EditorPeers.h"
#include "Extension/IKWCommunication.h"
#include "Module/Capturing/IModule.h"
#include "Module/Common/IModule.h"
#include "Module/IShowActiveWindow.h"

#include "Module/Capturing/tests/HostFakes.h"
#include "ModuleRunner/ModuleRunner.h"

#include <Capture/IProject.h>
#include <libApplication/AlertResponder.h>
#include <testsupport/LogLines.h>

#include <corebase/IoPath.h>

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Vorlix;
using namespace Vorlix::TW;

namespace {

using TW::Test::ExitCodeOf;
using TW::Test::kNoQuit;

// Keeps the callbacks of each hand-over for the test to answer; notes whether the capturing module was
// active when it was asked.
class FakeEditorLink : public Extension::IKWCommunication
{
public:
    explicit FakeEditorLink(TW::Test::FakeModule const& capturing)
        : m_capturing(capturing)
    { }

    bool AttchToModule(std::weak_ptr<Module::IModule>) override { return false; }
    bool AttchToHandler(std::weak_ptr<Module::IHandler>) override { return true; }
    bool IsStartedFromKW() override { return false; }
    bool IsConnectedToKW() override { return false; }
    bool IsAvailableKW() override { return false; }
    void AddProjectInKW(std::shared_ptr<Tarnwell::IProject> const& project, std::function<void()> success,
        std::function<void()> failure) override
    {
        handOver("project " + project->GetPath().string(), std::move(success), std::move(failure));
    }
    void AddProjectInKW(ioPath const& path, std::function<void()> success, std::function<void()> failure) override
    {
        handOver("path " + path.string(), std::move(success), std::move(failure));
    }
    void OpenKWProject(ioPath const&, std::function<void()>, std::function<void()>) override { }
    void RunKW(std::function<void()>, std::function<void()>) override { }

    void handOver(std::string what, std::function<void()> s, std::function<void()> f)
    {
        requests.push_back(what + (m_capturing.activated ? " (capturing active)" : ""));
        success = std::move(s);
        failure = std::move(f);
    }

    std::vector<std::string> requests;
    std::function<void()> success;
    std::function<void()> failure;

private:
    TW::Test::FakeModule const& m_capturing;
};

class CapturingHandlerTest : public ::testing::Test
{
protected:
    // The runner pairs a common and a capturing module with the handler, and the editor link when asked.
    void pair(bool withLink)
    {
        runner.AttachModule(common);
        runner.AttachModule(capturing);
        runner.AttachHandler(handler);
        if (withLink)
            runner.AttachExtension(link);
        runner.InitializeModulesAndHandlers();
        capturing->calls.clear();
    }

    QString alertText(std::string const& path) const
    {
        return QStringLiteral("Could not transfer to the editor, your file is unhurt and saved there: \n")
            + QString::fromStdString(path);
    }

    App::AlertResponder alerts;
    TW::ModuleRunner runner;
    std::shared_ptr<TW::Test::FakeCommonModule> common = std::make_shared<TW::Test::FakeCommonModule>();
    std::shared_ptr<TW::Test::FakeCapturingModule> capturing = std::make_shared<TW::Test::FakeCapturingModule>();
    std::shared_ptr<CapturingHandler> handler = std::make_shared<CapturingHandler>();
    std::shared_ptr<FakeEditorLink> link = std::make_shared<FakeEditorLink>(*capturing);
};

} // namespace

TEST_F(CapturingHandlerTest, SettingsPagesOpenTheirDialogPage)
{
    pair(false);
    struct Case
    {
        int asked;
        std::vector<Tarnwell::UI::SettingDialogPage> opened;
    };
    const Case cases[] = {
        {0, {Tarnwell::UI::TimerOptions}},
        {1, {Tarnwell::UI::Effects}},
        {2, {Tarnwell::UI::WebCamera}},
        {3, {}},
        {-1, {}},
    };
    for (Case const& row : cases) {
        SCOPED_TRACE(row.asked);
        common->pages.clear();
        handler->ShowSettingsDialogPage(static_cast<Module::Capturing::IHandler::SettingsDialogPage>(row.asked));
        EXPECT_EQ(common->pages, row.opened);
    }
}

TEST_F(CapturingHandlerTest, QuitsOnlyWhenEveryModuleAgrees)
{
    pair(false);
    bool answer = false;
    EXPECT_EQ(ExitCodeOf([&] { answer = handler->CloseRequest(); }), 0);
    EXPECT_TRUE(answer);

    capturing->canQuit = false;
    answer = true;
    EXPECT_EQ(ExitCodeOf([&] { answer = handler->CloseRequest(); }), kNoQuit);
    EXPECT_FALSE(answer);
}

// The request's own callbacks never run; a taken hand-over quits, a refused one alerts with the path, then
// quits.
TEST_F(CapturingHandlerTest, FinishedRecordingGoesToTheEditor)
{
    pair(true);
    capturing->activated = true;
    int ownCallbacks = 0;
    auto project = std::make_shared<Tarnwell::Test::FakeProject>(ioPath("/videos/Recording 1"));
    handler->OnCaptureingStopped(
        project, [&] { ++ownCallbacks; }, [&] { ++ownCallbacks; });
    EXPECT_EQ(link->requests, std::vector<std::string> {"project /videos/Recording 1 (capturing active)"});
    EXPECT_TRUE(capturing->calls.empty());

    EXPECT_EQ(ExitCodeOf(link->success), 0);
    EXPECT_TRUE(alerts.Records().empty());

    project.reset();
    EXPECT_EQ(ExitCodeOf(link->failure), 0);
    ASSERT_EQ(alerts.Records().size(), 1u);
    const App::AlertRecord& alert = alerts.Records().front();
    EXPECT_EQ(alert.text, alertText("/videos/Recording 1"));
    EXPECT_EQ(alert.level, 1);
    EXPECT_TRUE(alert.title.isEmpty());
    EXPECT_EQ(alert.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(alert.parent, nullptr);
    EXPECT_EQ(static_cast<int>(alert.flags), 0x103);
    EXPECT_EQ(ownCallbacks, 0);

    // A refusal while a module holds the program back alerts and stays.
    capturing->canQuit = false;
    handler->OnCaptureingStopped(std::make_shared<Tarnwell::Test::FakeProject>(ioPath("/videos/Recording 2")), {}, {});
    EXPECT_EQ(ExitCodeOf(link->failure), kNoQuit);
    ASSERT_EQ(alerts.Records().size(), 2u);
    EXPECT_EQ(alerts.Records().back().text, alertText("/videos/Recording 2"));
}

TEST_F(CapturingHandlerTest, OpeningAProjectDeactivatesTheCapturingModuleFirst)
{
    pair(true);
    capturing->activated = true;
    handler->OpenProjectRequest(ioPath("/videos/old.kwp"));
    EXPECT_EQ(link->requests, std::vector<std::string> {"path /videos/old.kwp"});
    EXPECT_EQ(capturing->calls, std::vector<std::string> {"Deactivate"});

    EXPECT_EQ(ExitCodeOf(link->failure), 0);
    ASSERT_EQ(alerts.Records().size(), 1u);
    EXPECT_EQ(alerts.Records().front().text, alertText("/videos/old.kwp"));
}

// Without an editor link nothing is handed over: each attempt logs, tells the user where the file is and
// keeps the program running.
TEST_F(CapturingHandlerTest, WithoutEditorLinkTheUserIsToldWhereTheFileIs)
{
    pair(false);
    Klipwerk::Test::LogLines log;
    const std::vector<std::function<void()>> attempts {
        [this] { handler->OnCaptureingStopped(std::make_shared<Tarnwell::Test::FakeProject>(ioPath("/videos/Recording 3")), {}, {}); },
        [this] { handler->OpenProjectRequest(ioPath("/videos/old.kwp")); },
    };
    for (auto const& attempt : attempts)
        EXPECT_EQ(ExitCodeOf(attempt), kNoQuit);
    EXPECT_EQ(log.count(google::GLOG_ERROR, "Not load Extension::IKWCommunicate"), 2);
    ASSERT_EQ(alerts.Records().size(), 2u);
    EXPECT_EQ(alerts.Records()[0].text, alertText("/videos/Recording 3"));
    EXPECT_EQ(alerts.Records()[1].text, alertText("/videos/old.kwp"));
    EXPECT_TRUE(capturing->calls.empty());
}

TEST_F(CapturingHandlerTest, PrepareToCaptureRaisesOnlyTheActiveCapturingWindow)
{
    pair(true);
    handler->OnPrepareToCapture();
    common->activated = true;
    handler->OnPrepareToCapture();
    EXPECT_TRUE(capturing->calls.empty());

    common->activated = false;
    capturing->activated = true;
    handler->OnPrepareToCapture();
    EXPECT_EQ(capturing->calls, std::vector<std::string> {"ShowActiveWindow"});
}

TEST_F(CapturingHandlerTest, CancelledRecordingRestartsTheCapturingModule)
{
    pair(false);
    capturing->activated = true;
    handler->OnCaptureingCanceled();
    EXPECT_EQ(capturing->calls, (std::vector<std::string> {"Deactivate", "Activate"}));
    EXPECT_TRUE(common->calls.size() > 0 && common->calls.back() != "Activate");
}
