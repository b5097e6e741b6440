// The common module under the program's own application object: restarts and automatic update checks.

#include "CommonHost.h"

#include <glswitch/OpenglSwitchHelper.h>
#include <libApplication/Application.h>
#include <updatecheck/UpdateManager.h>

#include <QCheckBox>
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

    void CancelSettingsDialog() { CloseSettingsDialog(false, QDialogButtonBox::Cancel); }

    // Opens the dialog, clicks the software-OpenGL box when asked, and closes it with the button.
    void CloseSettingsDialog(bool toggleSoftwareOpengl, QDialogButtonBox::StandardButton button)
    {
        CommonTest::WhenSettingsDialogShows([toggleSoftwareOpengl, button](Tarnwell::UI::SettingsDialog* dialog) {
            if (toggleSoftwareOpengl)
                dialog->findChild<QCheckBox*>("useSoftwareOpenGL")->click();
            dialog->findChild<QDialogButtonBox*>("buttons")->button(button)->click();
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

// A switch asked for once is tried once: after a restart that did not happen (this application object never
// restarts), later closes of the dialog, by OK or Cancel, neither store the choice again nor ask for a restart.
TEST_F(CommonModuleAppTest, AnOpenglSwitchIsTriedOnceWhateverLaterClosesOfTheDialogAre)
{
    struct Case
    {
        const char* name;
        QDialogButtonBox::StandardButton first;
        QDialogButtonBox::StandardButton later;
        std::size_t restarts;
    };
    const Case cases[] = {
        {"restart refused, then cancelled", QDialogButtonBox::Ok, QDialogButtonBox::Cancel, 1},
        {"restart refused, then accepted", QDialogButtonBox::Ok, QDialogButtonBox::Ok, 1},
        {"cancelled, then cancelled", QDialogButtonBox::Cancel, QDialogButtonBox::Cancel, 0},
    };
    const auto settings = App::Application::GetSettingsManager();
    const int running = App::OpenglSwitchHelper::currentType();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        application()->restarts.clear();
        settings->Remove(App::OpenglSwitchHelper::settingKey);
        CloseSettingsDialog(true, c.first);
        EXPECT_EQ(application()->restarts.size(), c.restarts);
        EXPECT_EQ(settings->HasKey(App::OpenglSwitchHelper::settingKey), c.restarts > 0);

        settings->Remove(App::OpenglSwitchHelper::settingKey);
        CloseSettingsDialog(false, c.later);
        CloseSettingsDialog(false, QDialogButtonBox::Cancel);
        EXPECT_EQ(application()->restarts.size(), c.restarts);
        EXPECT_FALSE(settings->HasKey(App::OpenglSwitchHelper::settingKey));
        EXPECT_EQ(App::OpenglSwitchHelper::currentType(), running);
    }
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
