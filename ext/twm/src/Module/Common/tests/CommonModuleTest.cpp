#include "CommonHost.h"

#include "Module/Common/UI/Settings/SettingsDialog.h"

#include <SettingsController/SettingsController.h>
#include <UI/UtilUI/CaptureTrayIcon.h>
#include <libTWUiWidgets/StyledAboutBoxDialog.h>
#include <libTWUserSettings/PathsSettings.h>
#include <updatecheck/UpdateManager.h>

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>
#include <testsupport/Wait.h>

using namespace Vorlix;
using Vorlix::Tarnwell::UI::SettingsDialog;

namespace {

bool updateBoxShown()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "updateCheckMessage" && widget->isVisible())
            return true;
    return false;
}

class CommonModuleTest : public ::testing::Test
{
protected:
    CommonTest::CommonHost host;

    // The page the dialog shows when it opens through run, or -2 when no dialog opened.
    int PageShownBy(std::function<void()> const& run)
    {
        int page = -2;
        bool shown = false;
        CommonTest::WhenSettingsDialogShows([&](SettingsDialog* dialog) {
            shown = true;
            page = dialog->findChild<QTabWidget*>("tabWidget")->currentIndex();
            dialog->reject();
        });
        run();
        if (!shown) {
            // Let the pending watcher go so that it cannot catch a later test's dialog.
            for (QTimer* timer : qApp->findChildren<QTimer*>())
                delete timer;
        }
        return page;
    }
};

TEST_F(CommonModuleTest, ModuleActionsAreHandledAndOthersAreLeftToTheCaller)
{
    auto common = host.common();
    ASSERT_TRUE(common);

    struct LinkRow
    {
        const char* id;
        URLKeys key;
    };
    // The social networks use their sharing-page keys, not the menu keys.
    const LinkRow links[] = {{"ActionHelp", URLKeys::HELP_URL_menu}, {"ActionFaq", URLKeys::FAQ_URL_menu},
        {"ActionContactSupport", URLKeys::CONTACT_SUPPORT_menu},
        {"ActionVorlixFacebook", URLKeys::FACEBOOK_URL_socialtab},
        {"ActionVorlixInstagram", URLKeys::INSTAGRAM_URL_socialtab},
        {"ActionVorlixYouTube", URLKeys::YOU_TUBE_URL_socialtab}, {"ActionVorlixVK", URLKeys::VKONTAKTE_URL_socialtab},
        {"ActionVorlixOdnoklassniki", URLKeys::ODNOKLASSNIKI_URL_socialtab},
        {"ActionGetMoreVorlixSoftware", URLKeys::GET_MORE_SOFTWARE_URL_menu}};
    for (auto const& row : links) {
        host.opener->keys.clear();
        EXPECT_TRUE(common->ProcessAction(row.id)) << row.id;
        EXPECT_EQ(host.opener->keys, std::vector<URLKeys> {row.key}) << row.id;
    }

    host.opener->keys.clear();
    const auto windowsBefore = QApplication::topLevelWidgets().size();
    EXPECT_TRUE(common->ProcessAction("ActionShowStylesheetEditor"));
    EXPECT_TRUE(common->ProcessAction("ActionHideOthers"));
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
    EXPECT_TRUE(host.opener->keys.empty());

    for (const char* id : {"ActionQuit", "ActionShowActiveWindow", "MenuLanguage", "ActionReviewForAppStore",
             "actionabout", "ActionAbout ", ""})
        EXPECT_FALSE(common->ProcessAction(id)) << id;
    EXPECT_TRUE(host.opener->keys.empty());
}

TEST_F(CommonModuleTest, PreferencesOpenTheDialogOnItsFirstTab)
{
    auto common = host.common();
    bool handled = false;
    EXPECT_EQ(PageShownBy([&] { handled = common->ProcessAction("ActionPreferences"); }), 0);
    EXPECT_TRUE(handled);
}

TEST_F(CommonModuleTest, AboutUpdatesAndHideActions)
{
    auto common = host.common();

    QString product;
    QTimer::singleShot(0, [&] {
        KW_TRY_VERIFY(qobject_cast<Tarnwell::UI::StyledAboutBoxDialog*>(QApplication::activeModalWidget()));
        auto* about = qobject_cast<Tarnwell::UI::StyledAboutBoxDialog*>(QApplication::activeModalWidget());
        product = about->GetProductName();
        about->accept();
    });
    EXPECT_TRUE(common->ProcessAction("ActionAbout"));
    EXPECT_EQ(product.toStdString(), host.kit.customization->GetProductNameAbout());

    const int checks = App::UpdateManager::ChecksMade();
    EXPECT_TRUE(common->ProcessAction("ActionCheckForUpdates"));
    EXPECT_EQ(App::UpdateManager::ChecksMade(), checks + 1);
    // A check the user asked for says so in a box.
    KW_TRY_VERIFY(updateBoxShown());
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "updateCheckMessage")
            widget->close();

    QWidget window;
    window.show();
    EXPECT_TRUE(common->ProcessAction("ActionHideItself"));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(CommonModuleTest, OwnLinksOpenTheDialogOnTheNamedPage)
{
    struct Row
    {
        const char* url;
        int page; // -2: no dialog
    };
    // Only the last path segment counts, compared case-sensitively; other hosts are ignored.
    const Row rows[] = {{"twm://showsettingsdialog/Files", 1}, {"twm://showsettingsdialog/Video", 3},
        {"twm://showsettingsdialog/Shortcuts", 2}, {"twm://showsettingsdialog/files", 0},
        {"twm://showsettingsdialog/Video/", 0}, {"twm://showsettingsdialog/any/Video", 3},
        {"twm://showsettingsdialog/General", 0}, {"twm://showsettingsdialog", 0}, {"twm://ShowSettingsDialog/Files", 1},
        {"twm://showsettingsdialog/Files?page=Video#Video", 1}, {"twm://other/Files", -2}, {"twm:///Files", -2}};
    for (auto const& row : rows) {
        EXPECT_EQ(PageShownBy([&] { host.opener->App::ILinksOpener::OpenUrl(QString(row.url)); }), row.page) << row.url;
    }
    // The desktop services hand the scheme to the same handler.
    EXPECT_EQ(PageShownBy([] { QDesktopServices::openUrl(QUrl("twm://showsettingsdialog/Video")); }), 3);
}

TEST_F(CommonModuleTest, DialogResultAppliesOrDropsThePendingChanges)
{
    auto common = host.common();
    const QString stored = host.kit.paths->GetResultsFolderPath();
    const QString edited = host.kit.dir.filePath("elsewhere");

    using Close = std::function<void(SettingsDialog*)>;
    struct Row
    {
        const char* how;
        Close close;
        bool saved;
    };
    const Row rows[] = {
        {"Cancel",
            [](SettingsDialog* d) {
                d->findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Cancel)->click();
            },
            false},
        {"Escape", [](SettingsDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, false},
        {"close", [](SettingsDialog* d) { d->close(); }, false},
        {"OK",
            [](SettingsDialog* d) {
                d->findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok)->click();
            },
            true},
    };
    for (auto const& row : rows) {
        bool trayWhileShown = true;
        bool hotkeysWhileShown = true;
        CommonTest::WhenSettingsDialogShows([&](SettingsDialog* dialog) {
            trayWhileShown = host.kit.tray->IsEnabled();
            hotkeysWhileShown = host.kit.hotkeys->AreHotkeysEnabled();
            host.settingsController->ResultFolderPathChanged(edited);
            row.close(dialog);
        });
        common->ShowSettingsDialog(Tarnwell::UI::SettingDialogPage::Files);
        EXPECT_FALSE(trayWhileShown) << row.how;
        EXPECT_FALSE(hotkeysWhileShown) << row.how;
        EXPECT_TRUE(host.kit.tray->IsEnabled()) << row.how;
        EXPECT_TRUE(host.kit.hotkeys->AreHotkeysEnabled()) << row.how;
        EXPECT_TRUE(host.settingsController->GetPendingKeys().empty()) << row.how;
        EXPECT_EQ(host.kit.paths->GetResultsFolderPath(), row.saved ? edited : stored) << row.how;
    }
    // The dialogs go with the next event loop turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(qApp->findChildren<SettingsDialog*>().isEmpty());
}

} // namespace
