#include "CommonHost.h"
#include "RecordingWatcher.h"

#include "Module/Common/UI/Settings/GeneralTabWidget.h"

#include <libApplication/ILookAndFeelManager.h>
#include <libTWCaptureSettings/CaptureGeneralSettings.h>
#include <libTWUiWidgets/VLabel.h>
#include <libTWUserSettings/IUiSettings.h>
#include <libTWUserSettings/ProductSettings.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace Vorlix;
using Vorlix::Tarnwell::UI::GeneralTabWidget;

namespace {

// Languages by id, with a current one that tests move.
class FixedLanguages : public App::ILookAndFeelManager
{
public:
    std::string GetLocale() const override { return current; }
    void SetLocale(const std::string& locale) override { current = locale; }
    std::string GetTheme() const override { return "Default"; }
    void SetTheme(const std::string&) override { }
    std::vector<std::string> GetAvailableLocales() const override { return ids; }

    std::vector<std::string> ids {"en", "de", "fr"};
    std::string current = "de";
};

void PressLabel(QWidget* label)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &press);
}

class GeneralTabTest : public ::testing::Test
{
protected:
    GeneralTabTest()
    {
        tab->SetProductSettings(host.kit.productSettings);
        tab->SetLookAndFeelManager(languages);
        tab->SetUISettings(host.kit.uiSettings);
        tab->SetCaptureGeneralSettings(host.kit.captureSettings->GetGeneralSettings());
        tab->SetSettingsWatcher(watcher);
        tab->RestoreSettings();
        // Shown, so that clicks land on laid-out controls.
        tab->show();
        watcher->calls.clear();
    }

    template <class T> T* child(const char* name) const
    {
        auto* widget = tab->findChild<T*>(name);
        EXPECT_TRUE(widget) << name;
        return widget;
    }

    CommonTest::CommonHost host;
    std::shared_ptr<CommonTest::RecordingWatcher> watcher = std::make_shared<CommonTest::RecordingWatcher>(host);
    std::shared_ptr<FixedLanguages> languages = std::make_shared<FixedLanguages>();
    std::unique_ptr<GeneralTabWidget> tab = std::make_unique<GeneralTabWidget>();
};

TEST_F(GeneralTabTest, EveryBoxReportsItsOperation)
{
    struct Row
    {
        const char* box;
        const char* operation;
        // The reported values for ticked and for unticked.
        const char* ticked;
        const char* unticked;
    };
    const Row rows[] = {
        {"disableCountDown", "OnShowCountdownChanged", "false", "true"},
        {"showCaptureControlPanel", "OnShowDurationAndSizePanelChanged", "true", "false"},
        {"separateStreams", "OnStreamsWriteModeChanged", "1", "0"},
        {"soundNotification", "OnSoundNotificationEnabledChanged", "true", "false"},
        {"autostart", "AutoStartEnabledChanged", "true", "false"},
        {"useSoftwareOpenGL", "OnSoftwareOpenglChanged", "true", "false"},
        {"useExtendentLogCheckBox", "ExtendedLogsEnabledChanged", "true", "false"},
        {"checkUpdates", "AutoUpdateCheckEnabledChanged", "true", "false"},
        {"downloadUpdatesInBackground", "DownloadUpdatesInBackgroundChanged", "true", "false"},
        {"sendStatistic", "AllowSendStatisticsChanged", "true", "false"},
    };
    for (auto const& row : rows) {
        auto* box = child<QCheckBox>(row.box);
        ASSERT_TRUE(box);
        // The row's text toggles the box as a click on the box does.
        const QString labelName = QString(row.box).replace("CheckBox", "") + "Label";
        auto* label = tab->findChild<VLabel*>(labelName);
        ASSERT_TRUE(label) << labelName.toStdString();
        // The background-download row is off while the update check is.
        child<QCheckBox>("checkUpdates")->setChecked(true);
        watcher->calls.clear();

        const bool before = box->isChecked();
        box->click();
        PressLabel(label);
        const std::string first = std::string(row.operation) + "(" + (before ? row.unticked : row.ticked) + ")";
        const std::string second = std::string(row.operation) + "(" + (before ? row.ticked : row.unticked) + ")";
        EXPECT_EQ(watcher->calls, (std::vector<std::string> {first, second})) << row.box;
    }
}

TEST_F(GeneralTabTest, RestoreReportsStoredValuesExceptTheControlPanel)
{
    host.kit.uiSettings->SetShowCountdownWindow(false);
    host.kit.uiSettings->SetShowPanelDurationAndSize(false);
    host.kit.captureSettings->GetGeneralSettings()->SetStreamsWriteMode(Tarnwell::SeparateStreams);
    tab->RestoreSettings();
    EXPECT_TRUE(child<QCheckBox>("disableCountDown")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("showCaptureControlPanel")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("separateStreams")->isChecked());
    // The panel box reports user clicks only; the others re-report what is stored, which ends any pending edit.
    EXPECT_EQ(
        watcher->calls, (std::vector<std::string> {"OnShowCountdownChanged(false)", "OnStreamsWriteModeChanged(1)"}));
    EXPECT_TRUE(watcher->GetPendingKeys().empty());
}

TEST_F(GeneralTabTest, UpdateCheckGreysOutTheDownloadRowWithOrWithoutWatcher)
{
    for (bool withWatcher : {true, false}) {
        GeneralTabWidget page;
        if (withWatcher)
            page.SetSettingsWatcher(watcher);
        page.SetProductSettings(host.kit.productSettings);
        host.kit.productSettings->SetAutoUpdateCheckEnabled(true);
        page.RestoreSettings();
        auto* frame = page.findChild<QWidget*>("downloadUpdatesInBackgroundFrame");
        ASSERT_TRUE(frame);
        EXPECT_TRUE(frame->isEnabled());
        watcher->calls.clear();
        page.findChild<QCheckBox*>("checkUpdates")->click();
        EXPECT_FALSE(frame->isEnabled()) << withWatcher;
        EXPECT_EQ(watcher->calls.size(), withWatcher ? 1u : 0u);
        page.findChild<QCheckBox*>("checkUpdates")->click();
        EXPECT_TRUE(frame->isEnabled());
    }
}

TEST_F(GeneralTabTest, LanguageListIsFilledSilentlyAndReportsChoices)
{
    auto* list = child<QComboBox>("languageList");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(list->itemData(2, Qt::UserRole).toString(), "fr");
    EXPECT_FALSE(list->itemText(0).isEmpty());

    // A fresh fill with a language the list lacks starts at the first, and nothing is reported while filling.
    languages->current = "xx";
    tab->SetLookAndFeelManager(languages);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_TRUE(watcher->calls.empty());

    list->setCurrentIndex(2);
    EXPECT_EQ(watcher->calls, (std::vector<std::string> {"OnLocaleChanged(fr)"}));
}

// Marks every text of the page's context, so that a relabel shows.
class MarkingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        return QByteArray(context) == "GeneralSettingsTab" ? QString("[%1]").arg(source) : QString();
    }
};

TEST_F(GeneralTabTest, LanguageChangeRelabelsAndSelectsTheCurrentLanguage)
{
    auto* list = child<QComboBox>("languageList");
    auto* label = child<VLabel>("disableCountDownLabel");
    EXPECT_EQ(label->originalText(), "Disable countdown");

    languages->current = "fr";
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(label->originalText(), "[Disable countdown]");
    EXPECT_EQ(child<QWidget>("downloadUpdatesInBackground")->toolTip(),
        "[We will notify you when the updates are ready to be installed.]");
    EXPECT_EQ(list->currentIndex(), 2);
    // The selection is not silenced: the current language is told again.
    EXPECT_EQ(watcher->calls, (std::vector<std::string> {"OnLocaleChanged(fr)"}));

    // A language outside the list leaves no item chosen, and an empty language is not told.
    watcher->calls.clear();
    languages->current = "zz";
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_TRUE(watcher->calls.empty());
    EXPECT_EQ(label->originalText(), "Disable countdown");
}

TEST_F(GeneralTabTest, UnreadableStartupStateKeepsTheBox)
{
    // Here no application object exists, so the launcher cannot be made; the box keeps what it shows.
    auto* autostart = child<QCheckBox>("autostart");
    autostart->setChecked(true);
    EXPECT_NO_THROW(tab->RestoreSettings());
    EXPECT_TRUE(autostart->isChecked());
}

TEST_F(GeneralTabTest, NullSettingsAreRefused)
{
    GeneralTabWidget page;
    EXPECT_THROW(page.SetProductSettings(nullptr), std::logic_error);
    EXPECT_THROW(page.SetLookAndFeelManager(nullptr), std::logic_error);
    EXPECT_THROW(page.SetUISettings(nullptr), std::logic_error);
    EXPECT_THROW(page.SetCaptureGeneralSettings(nullptr), std::logic_error);
    EXPECT_NO_THROW(page.SetSettingsWatcher(nullptr));
}

} // namespace
