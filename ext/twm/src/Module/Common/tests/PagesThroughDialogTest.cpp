#include "CommonHost.h"
#include "PrivateHome.h"

#include "Module/Common/Factory.h"
#include "Module/Common/UI/Settings/SettingsDialog.h"
#include "Module/Common/UI/Settings/SocialTabWidget.h"

#include <libApplication/AlertResponder.h>
#include <libTWCaptureSettings/CaptureGeneralSettings.h>
#include <libTWUiWidgets/VLabel.h>
#include <libTWUserSettings/ConvertationSettings.h>
#include <libTWUserSettings/IUiSettings.h>
#include <libTWUserSettings/PathsSettings.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace Vorlix;
using Vorlix::Tarnwell::UI::SettingDialogPage;
using Vorlix::Tarnwell::UI::SettingsDialog;

namespace {

// The dialog with the sharing page in the place of another, as a form that fills the sharing slot would show it.
class SharingDialog : public SettingsDialog
{
public:
    using SettingsDialog::SettingsDialog;
    void UseSharingPage() { ReplaceTab(SettingDialogPage::Effects, new Tarnwell::UI::SocialTabWidget); }
};

class PagesThroughDialogTest : public ::testing::Test
{
protected:
    PagesThroughDialogTest()
        : factory(std::make_shared<TW::Module::Common::Factory>(host.kit.hotkeys, host.userSettings,
            host.kit.captureSettings, host.kit.customization, host.kit.settings, host.kit.links, host.kit.lookAndFeel,
            host.kit.devices, host.kit.schedulerSettings, host.settingsController, host.social, host.kit.parents))
        , dialog(factory->CreateSettingsDialog())
    { }

    template <class T> T* child(const char* name) const
    {
        auto* widget = dialog->findChild<T*>(name);
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    QPushButton* button(QDialogButtonBox::StandardButton which) const
    {
        return child<QDialogButtonBox>("buttons")->button(which);
    }
    std::vector<std::string> pending() const { return host.settingsController->GetPendingKeys(); }

    CommonTest::PrivateHome home;
    CommonTest::CommonHost host;
    App::AlertResponder alerts;
    std::shared_ptr<TW::Module::Common::Factory> factory;
    std::unique_ptr<SettingsDialog> dialog;
};

TEST_F(PagesThroughDialogTest, PlainShowAndOkLeaveNothingToApply)
{
    const QString results = host.kit.paths->GetResultsFolderPath();
    dialog->show();
    EXPECT_TRUE(pending().empty()) << testing::PrintToString(pending());
    button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(pending().empty());
    host.settingsController->SaveChanges();
    EXPECT_EQ(host.kit.paths->GetResultsFolderPath(), results);
    EXPECT_TRUE(alerts.Records().empty());
}

TEST_F(PagesThroughDialogTest, ShowingAgainDropsTheEdits)
{
    dialog->show();
    auto* streams = child<QCheckBox>("separateStreams");
    auto* countdown = child<QCheckBox>("disableCountDown");
    auto* temporary = child<QCheckBox>("deleteTemporaryFiles");
    auto* format = child<QComboBox>("screenshotFormat");
    const bool streamsWas = streams->isChecked();
    const bool countdownWas = countdown->isChecked();
    const bool temporaryWas = temporary->isChecked();
    const int formatWas = format->currentIndex();
    streams->click();
    countdown->click();
    temporary->click();
    format->setCurrentIndex(formatWas == 2 ? 1 : 2);
    EXPECT_EQ(pending(),
        (std::vector<std::string> {"CaptureGeneralSettings::SetStreamsWriteMode",
            "ConvertationSettings::SetDeleteProjectAfterConversion", "IUiSettings::SetShowCountdownWindow",
            "PathsSettings::SetScreenshotsFileExt"}));

    button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(dialog->isVisible());
    dialog->show();
    EXPECT_EQ(streams->isChecked(), streamsWas);
    EXPECT_EQ(countdown->isChecked(), countdownWas);
    EXPECT_EQ(temporary->isChecked(), temporaryWas);
    EXPECT_EQ(format->currentIndex(), formatWas);
    EXPECT_TRUE(pending().empty()) << testing::PrintToString(pending());
}

// Marks the texts of the two pages' contexts, so that a relabel shows.
class MarkingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        const QByteArray name(context);
        return name == "GeneralSettingsTab" || name == "FilesTabWidget" ? QString("[%1]").arg(source) : QString();
    }
};

TEST_F(PagesThroughDialogTest, LanguageChangeRelabelsAndKeepsThePendingEdits)
{
    dialog->show();
    child<QCheckBox>("separateStreams")->click();
    child<QCheckBox>("deleteTemporaryFiles")->click();
    const auto before = pending();
    ASSERT_EQ(before.size(), 2u);

    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(child<VLabel>("separateStreamsLabel")->originalText(), "[Write streams into separate files]");
    EXPECT_EQ(child<VLabel>("directoryScreenshotSaveLabel")->originalText(), "[Directory for screenshots:]");
    EXPECT_EQ(pending(), before);
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(child<VLabel>("separateStreamsLabel")->originalText(), "Write streams into separate files");
    EXPECT_EQ(pending(), before);
}

TEST_F(PagesThroughDialogTest, AnUnusableFolderKeepsTheDialogOpen)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath("a|b");
    host.kit.paths->SetResultsFolderPath(bad);
    dialog->show();
    ASSERT_EQ(alerts.Records().size(), 1u);
    alerts.Clear();
    button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(alerts.Records().size(), 1u);
    EXPECT_EQ(alerts.Records()[0].text, "Unsupported symbols: " + bad);

    // The default folder chosen instead: OK goes through.
    child<QComboBox>("directoryVideoSave")->setCurrentIndex(0);
    button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(PagesThroughDialogTest, TheSharingPageNeverRefusesOk)
{
    SharingDialog sharing(host.kit.hotkeys, host.userSettings, host.kit.captureSettings, host.kit.customization,
        host.kit.settings, host.kit.links, host.kit.lookAndFeel, host.kit.devices, host.kit.schedulerSettings,
        host.settingsController, host.social);
    sharing.UseSharingPage();
    sharing.show();
    sharing.findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(sharing.result(), QDialog::Accepted);
    EXPECT_FALSE(sharing.isVisible());
}

} // namespace
