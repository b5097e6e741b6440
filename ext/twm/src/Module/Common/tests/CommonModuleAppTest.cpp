// The common module under the program's own application object: restarts and automatic update checks.

#include "CommonHost.h"

#include <glswitch/OpenglSwitchHelper.h>
#include <libApplication/Application.h>
#include <updatecheck/UpdateManager.h>

#include <QDialogButtonBox>
#include <QPushButton>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Vorlix;

namespace {

// Records restarts instead of relaunching.
class RecordingApplication : public App::Application
{
public:
    using App::Application::Application;
    void TryToRestart(Enums::WorkingMode mode, QString arguments) override
    {
        restarts.emplace_back(int(mode), arguments);
    }
    std::vector<std::pair<int, QString>> restarts;
};

RecordingApplication* application()
{
    return static_cast<RecordingApplication*>(App::Application::instance());
}

class CommonModuleAppTest : public ::testing::Test
{
protected:
    CommonModuleAppTest()
    {
        previousSettings = App::Application::GetSettingsManager();
        App::Application::SetSettingsManager(host.kit.settings);
        application()->restarts.clear();
    }
    ~CommonModuleAppTest() override { App::Application::SetSettingsManager(previousSettings); }

    void CancelSettingsDialog()
    {
        CommonTest::WhenSettingsDialogShows([](Tarnwell::UI::SettingsDialog* dialog) {
            dialog->findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Cancel)->click();
        });
        host.common()->ShowSettingsDialog(Tarnwell::UI::SettingDialogPage::None);
    }

    CommonTest::CommonHost host;
    std::shared_ptr<App::ISettingsManager> previousSettings;
};

TEST_F(CommonModuleAppTest, PendingOpenglSwitchRestartsTheProgramAfterTheDialog)
{
    const int current = App::OpenglSwitchHelper::currentType();
    const int other = current == App::OpenglSwitchHelper::Software ? App::OpenglSwitchHelper::Hardware
                                                                   : App::OpenglSwitchHelper::Software;
    // Nothing pending, then a switch to what runs already: no restart.
    CancelSettingsDialog();
    App::OpenglSwitchHelper::requirePendingSwitch(current);
    CancelSettingsDialog();
    EXPECT_TRUE(application()->restarts.empty());

    App::OpenglSwitchHelper::requirePendingSwitch(other);
    CancelSettingsDialog();
    ASSERT_EQ(application()->restarts.size(), 1u);
    EXPECT_EQ(application()->restarts[0].first, 1);
    EXPECT_EQ(application()->restarts[0].second, QString());
    EXPECT_EQ(App::OpenglSwitchHelper::storedType(), other);
    EXPECT_EQ(App::OpenglSwitchHelper::lastStatus(), 2);
}

TEST_F(CommonModuleAppTest, AutomaticUpdateCheckIsSilent)
{
    const int checks = App::UpdateManager::ChecksMade();
    emit application()->AutoUpdateCheckRequested();
    EXPECT_EQ(App::UpdateManager::ChecksMade(), checks + 1);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_NE(widget->objectName(), "updateCheckMessage");
}

} // namespace

// This executable runs under the program's application object rather than a plain one.
int main(int argc, char** argv)
{
    FLAGS_logtostderr = true;
    google::InitGoogleLogging(argv[0]);
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    RecordingApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
