#include <QASupport/CustomizationManager.h>
#include <QASupport/FrameworkConstants.h>

#include <AppManager/AppManager.h>
#include <ipctest/LogCapture.h>
#include <ipctest/TestCustomization.h>

#include <libApplication/ICustomizationReader.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Klipwerk::Test::TestCustomization;
using Vorlix::Core::Version;

namespace {

Vorlix::ioPath WriteConfig(const QTemporaryDir& dir, const QByteArray& content)
{
    const QString path = dir.filePath("test-customization.ini");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return Vorlix::ioPath(path.toStdString());
}

// Every answer but the version must be the wrapped manager's.
void ExpectSameAnswers(const Vorlix::App::ICustomizationManager& a, const Vorlix::App::ICustomizationManager& b)
{
    EXPECT_EQ(a.GetOrganizationId(), b.GetOrganizationId());
    EXPECT_EQ(a.GetOrganizationName(), b.GetOrganizationName());
    EXPECT_EQ(a.GetPartnerName(), b.GetPartnerName());
    EXPECT_EQ(a.GetProductId(), b.GetProductId());
    EXPECT_EQ(a.GetProductName(), b.GetProductName());
    EXPECT_EQ(a.GetProductNameVersioned(), b.GetProductNameVersioned());
    EXPECT_EQ(a.GetProductNonLocalizedName(), b.GetProductNonLocalizedName());
    EXPECT_EQ(a.GetProductNameWithOrganization(), b.GetProductNameWithOrganization());
    EXPECT_EQ(a.GetProductNameAbout(), b.GetProductNameAbout());
    EXPECT_EQ(a.GetApplicationId(), b.GetApplicationId());
    EXPECT_EQ(a.GetApplicationName(), b.GetApplicationName());
    EXPECT_EQ(a.GetApplicationTitle(), b.GetApplicationTitle());
    EXPECT_EQ(a.GetApplicationBaseTitle(), b.GetApplicationBaseTitle());
    EXPECT_EQ(a.GetApplicationCustomTitle(), b.GetApplicationCustomTitle());
    EXPECT_EQ(a.GetApplicationIconFilename(), b.GetApplicationIconFilename());
    EXPECT_EQ(a.GetApplicationAutoLaunchId(), b.GetApplicationAutoLaunchId());
    EXPECT_EQ(a.GetApplicationInteractionId(), b.GetApplicationInteractionId());
    EXPECT_EQ(a.GetModuleName(), b.GetModuleName());
    EXPECT_EQ(a.GetProductSettingsId(), b.GetProductSettingsId());
    EXPECT_EQ(a.GetApplicationSettingsId(), b.GetApplicationSettingsId());
    EXPECT_EQ(a.BuildIsSE(), b.BuildIsSE());
    EXPECT_EQ(a.IsStandalone(), b.IsStandalone());
    EXPECT_EQ(a.GetSupportEmailAddress(), b.GetSupportEmailAddress());
    EXPECT_EQ(a.GetTrackerInitializerString(), b.GetTrackerInitializerString());
    EXPECT_EQ(a.GetCustomAboutCaption(), b.GetCustomAboutCaption());
    EXPECT_EQ(a.GetUrlOnFirstStart(), b.GetUrlOnFirstStart());
    EXPECT_EQ(a.GetProjectFileExtension(), b.GetProjectFileExtension());
    EXPECT_EQ(a.GetSingleInstanceId(), b.GetSingleInstanceId());
    EXPECT_EQ(a.GetProjectDefaultRootFolderName(), b.GetProjectDefaultRootFolderName());
}

} // namespace

TEST(CustomizationManagerTest, TestFileOverridesTheVersionOnly)
{
    QTemporaryDir dir;
    auto wrapped = std::make_shared<TestCustomization>();
    Vorlix::QA::CustomizationManager manager(WriteConfig(dir, "GetProductVersion=5.1.2.3\nOther=x\n"), wrapped);
    EXPECT_EQ(manager.GetProductVersion(), Version(5, 1, 2, 3));
    ExpectSameAnswers(manager, *wrapped);
    manager.SetCurrentLocale("de_DE");
    EXPECT_EQ(wrapped->currentLocale, "de_DE");

    // The override reaches the program's identity on the bus.
    auto shared
        = std::make_shared<Vorlix::QA::CustomizationManager>(WriteConfig(dir, "GetProductVersion=6.0\n"), wrapped);
    EXPECT_EQ(
        Vorlix::App::AppManager::GetCurrentConnectId(shared), QStringLiteral("vorlix:klipwerk:6.0.0.-1:klipwerk"));
}

TEST(CustomizationManagerTest, WithoutTheKeyOrTheFileTheWrappedManagerAnswers)
{
    QTemporaryDir dir;
    auto wrapped = std::make_shared<TestCustomization>();
    {
        Klipwerk::Test::LogCapture log(google::GLOG_ERROR);
        Vorlix::QA::CustomizationManager manager(WriteConfig(dir, "Other=1\n"), wrapped);
        EXPECT_EQ(manager.GetProductVersion(), wrapped->GetProductVersion());
        EXPECT_TRUE(log.Messages().empty());
    }
    Klipwerk::Test::LogCapture log(google::GLOG_ERROR);
    const Vorlix::ioPath missing(dir.filePath("missing.ini").toStdString());
    Vorlix::QA::CustomizationManager manager(missing, wrapped);
    EXPECT_EQ(log.Count("Cannot open testing customization config file: " + missing.string()), 1);
    EXPECT_EQ(manager.GetProductVersion(), wrapped->GetProductVersion());
    ExpectSameAnswers(manager, *wrapped);
}

TEST(CustomizationManagerTest, ValuesByKeyNameAreTheWrappedManagersToo)
{
    // A wrapped manager whose reader knows one key.
    class Reader : public Vorlix::App::ICustomizationReader
    {
    public:
        std::string GetString(const std::string& key) const override { return key == "HelpLink" ? "help" : ""; }
    };
    class WithReader : public TestCustomization
    {
    public:
        std::shared_ptr<const Vorlix::App::ICustomizationReader> GetReader() const override { return reader; }
        std::shared_ptr<const Vorlix::App::ICustomizationReader> reader = std::make_shared<Reader>();
    };
    QTemporaryDir dir;
    auto wrapped = std::make_shared<WithReader>();
    Vorlix::QA::CustomizationManager manager(WriteConfig(dir, "GetProductVersion=5.1\n"), wrapped);
    ASSERT_EQ(manager.GetReader(), wrapped->reader);
    EXPECT_EQ(manager.GetReader()->GetString("HelpLink"), "help");
}

TEST(FrameworkConstantsTest, Values)
{
    using namespace Vorlix::App;
    EXPECT_EQ(SettingsManagerConstants::KEY_STATISTICS, "sendStatistics");
    EXPECT_TRUE(SettingsManagerConstants::DEFAULT_STATISTICS);
    EXPECT_EQ(SettingsManagerConstants::KEY_AUTOUPDATE, "autoUpdate");
    EXPECT_EQ(LookAndFeelConstants::locale, "locale");
    EXPECT_EQ(LookAndFeelConstants::localeDefault, LookAndFeelConstants::localeUnknown);
    EXPECT_EQ(LookAndFeelConstants::themeDefault, LookAndFeelConstants::themeDark);
    EXPECT_EQ(LookAndFeelConstants::English, "en_US");
    EXPECT_EQ(LookAndFeelConstants::TradChinese, "zh_TW");
}
