#include "CommonHost.h"

#include "Module/Common/Factory.h"
#include "Module/Common/UI/Settings/ISettingsTab.h"
#include "Module/Common/UI/Settings/SettingsDialog.h"

#include <Hypodermic/Hypodermic.h>
#include <libApplication/CustomizationManager.h>
#include <libTWHotkey/GlobalHotkeyManager.h>

#include <libTWUiWidgets/VLabel.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>
#include <testsupport/Wait.h>

#include <array>
#include <cstdlib>
#include <vector>

using namespace Vorlix;
using Vorlix::Tarnwell::UI::SettingDialogPage;
using Vorlix::Tarnwell::UI::SettingsDialog;

namespace {

// A page that counts what the dialog asks of it.
class CountingTab : public QWidget, public Tarnwell::UI::ISettingsTab
{
public:
    bool ValidateSettings() override
    {
        ++validated;
        return accepts;
    }
    void RestoreSettings() override { ++restored; }
    bool accepts = true;
    int validated = 0;
    int restored = 0;
};

// The frame with counting pages in place of the real ones.
class CountedDialog : public SettingsDialog
{
public:
    using SettingsDialog::SettingsDialog;
    std::array<CountingTab*, 6> UseCountingTabs()
    {
        std::array<CountingTab*, 6> tabs {};
        for (int page = 0; page < 6; ++page) {
            tabs[page] = new CountingTab;
            ReplaceTab(SettingDialogPage(page), tabs[page]);
        }
        return tabs;
    }
};

class SettingsDialogTest : public ::testing::Test
{
protected:
    SettingsDialogTest()
    {
        Hypodermic::ContainerBuilder builder;
        factory = std::make_shared<TW::Module::Common::Factory>(host.kit.hotkeys, host.userSettings,
            host.kit.captureSettings, host.kit.customization, host.kit.settings, host.kit.links, host.kit.lookAndFeel,
            host.kit.devices, host.kit.schedulerSettings, host.settingsController, host.social, host.kit.parents);
    }

    std::unique_ptr<CountedDialog> MakeCounted() const
    {
        return std::make_unique<CountedDialog>(host.kit.hotkeys, host.userSettings, host.kit.captureSettings,
            host.kit.customization, host.kit.settings, host.kit.links, host.kit.lookAndFeel, host.kit.devices,
            host.kit.schedulerSettings, host.settingsController, host.social);
    }

    CommonTest::CommonHost host;
    std::shared_ptr<TW::Module::Common::Factory> factory;
};

TEST_F(SettingsDialogTest, FrameShowsSixPagesOnTheLeft)
{
    std::unique_ptr<SettingsDialog> dialog(factory->CreateSettingsDialog());
    EXPECT_EQ(dialog->objectName(), "SettingsDialog");
    auto* tabs = dialog->findChild<QTabWidget*>("tabWidget");
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tabPosition(), QTabWidget::West);
    EXPECT_EQ(tabs->tabBar()->objectName(), "SettingsDialogTabBar");
    const QStringList texts = {"General", "Files", "Keyboard\nShortcuts", "Video", "Web Camera", "Effects"};
    ASSERT_EQ(tabs->count(), texts.size());
    for (int i = 0; i < tabs->count(); ++i) {
        EXPECT_EQ(tabs->tabText(i), texts[i]);
        EXPECT_TRUE(dynamic_cast<Tarnwell::UI::ISettingsTab*>(tabs->widget(i))) << i;
    }
    EXPECT_EQ(tabs->widget(0)->objectName(), "generalTab");
    EXPECT_EQ(tabs->widget(1)->objectName(), "fileTab");
    EXPECT_EQ(tabs->widget(2)->objectName(), "shorcutsTab");
    EXPECT_EQ(tabs->currentIndex(), 0);

    auto* buttons = dialog->findChild<QDialogButtonBox*>("buttons");
    ASSERT_TRUE(buttons);
    EXPECT_EQ(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->property("SubStyle").toString(), "Ok");
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->property("SubStyle").toString(), "Cancel");
    EXPECT_EQ(buttons->parentWidget()->objectName(), "buttonFrame");

    EXPECT_EQ(dialog->windowTitle().toStdString(), host.kit.customization->GetApplicationTitle());
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
    for (Qt::WindowType hint : {Qt::MSWindowsFixedSizeDialogHint, Qt::WindowStaysOnTopHint, Qt::CustomizeWindowHint,
             Qt::WindowCloseButtonHint})
        EXPECT_TRUE(flags & hint) << hint;
    EXPECT_TRUE(dialog->isModal());
}

// Without a style sheet that sets its designed size, the dialog keeps the room its tabs and pages ask for
// rather than shrinking to nothing.
TEST_F(SettingsDialogTest, WithoutAStyleSheetTheDialogHasRoomForItsTabsAndPages)
{
    std::unique_ptr<SettingsDialog> dialog(factory->CreateSettingsDialog());
    EXPECT_GE(dialog->width(), dialog->sizeHint().width());
    EXPECT_GE(dialog->height(), dialog->sizeHint().height());
    dialog->show();
    QApplication::processEvents();
    auto* tabs = dialog->findChild<QTabWidget*>("tabWidget");
    ASSERT_TRUE(tabs);
    EXPECT_GE(tabs->height(), tabs->tabBar()->sizeHint().height());
}

// What a page shows at the dialog's own size: every label whole, and each label that stands for a box or button
// right beside it, naming it for a screen reader.
TEST_F(SettingsDialogTest, EveryLabelIsWholeAndNextToItsBox)
{
    struct Pair
    {
        const char* button;
        const char* label;
    };
    struct Page
    {
        SettingDialogPage page;
        std::vector<Pair> pairs;
    };
    const Page pages[] = {
        {SettingDialogPage::General,
            {{"disableCountDown", "disableCountDownLabel"},
                {"showCaptureControlPanel", "showCaptureControlPanelLabel"},
                {"separateStreams", "separateStreamsLabel"}, {"soundNotification", "soundNotificationLabel"},
                {"autostart", "autostartLabel"}, {"useSoftwareOpenGL", "useSoftwareOpenGLLabel"},
                {"useExtendentLogCheckBox", "useExtendentLogLabel"}, {"checkUpdates", "checkUpdatesLabel"},
                {"downloadUpdatesInBackground", "downloadUpdatesInBackgroundLabel"},
                {"sendStatistic", "sendStatisticLabel"}}},
        {SettingDialogPage::Files, {{"deleteTemporaryFiles", "deleteTemporaryFilesLabel"}}},
        {SettingDialogPage::KeyboardShortcuts, {}},
        {SettingDialogPage::Video, {}},
        {SettingDialogPage::WebCamera, {}},
        {SettingDialogPage::Effects,
            {{"enableCursorEffects", "enableEffectsCursorLabel"}, {"highlighCursorCheckBox", "highlightCursorLabel"},
                {"highlightClicksCheckBox", "highlightClicksLabel"},
                {"mouseClickSoundCheckBox", "mouseClickSoundLabel"},
                {"disableCaptureKeystrokesButton", "disableCaptureKeystrokesLabel"},
                {"keystrokesShortcutOnlyButton", "keystrokesShortcutsOnlyLabel"},
                {"allKeystrokesButton", "allKeystrokesLabel"}}},
    };
    std::unique_ptr<SettingsDialog> dialog(factory->CreateSettingsDialog());
    dialog->show();
    auto* tabs = dialog->findChild<QTabWidget*>("tabWidget");
    ASSERT_TRUE(tabs);
    QChar const ellipsis(0x2026);
    for (const Page& page : pages) {
        SCOPED_TRACE(int(page.page));
        dialog->SetSelectedPage(page.page);
        QWidget* shown = tabs->currentWidget();
        QApplication::processEvents();
        for (QLabel* label : shown->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(shown) || label->text().isEmpty())
                continue;
            SCOPED_TRACE(label->objectName().toStdString());
            EXPECT_FALSE(label->text().contains(ellipsis)) << label->text().toStdString();
            if (!label->wordWrap() && label->textFormat() != Qt::RichText) {
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
            }
        }
        for (const Pair& pair : page.pairs) {
            SCOPED_TRACE(pair.label);
            auto* button = shown->findChild<QAbstractButton*>(pair.button);
            auto* label = shown->findChild<Tarnwell::VLabel*>(pair.label);
            ASSERT_TRUE(button && label);
            // The mark a user sees, not whatever room its widget was stretched to.
            QRect const box(button->mapTo(dialog.get(), QPoint()), button->sizeHint());
            QRect const text(label->mapTo(dialog.get(), QPoint()), label->size());
            // On its box's row and at most a few pixels to its right.
            EXPECT_GE(text.left(), box.right());
            EXPECT_LE(text.left() - box.right(), 8);
            EXPECT_LT(std::abs(text.center().y() - box.center().y()), box.height());
            EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), label->text());
        }
    }
    // The floating OK and Cancel leave the shortcuts' reset button free.
    dialog->SetSelectedPage(SettingDialogPage::KeyboardShortcuts);
    QApplication::processEvents();
    auto* reset = tabs->currentWidget()->findChild<QPushButton*>("resetButton");
    auto* ok = dialog->findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok);
    ASSERT_TRUE(reset && ok);
    EXPECT_FALSE(QRect(reset->mapTo(dialog.get(), QPoint()), reset->size())
                     .intersects(QRect(ok->mapTo(dialog.get(), QPoint()), ok->size())));
}

TEST_F(SettingsDialogTest, SelectedPageFollowsTheTabsThereAre)
{
    struct Row
    {
        int page;
        int index;
    };
    // Pages without a tab and values outside the pages leave the first tab current.
    const Row rows[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 0}, {7, 0}, {8, 0}, {-7, 0}};
    for (auto const& row : rows) {
        std::unique_ptr<SettingsDialog> dialog(factory->CreateSettingsDialog());
        dialog->SetSelectedPage(SettingDialogPage(row.page));
        EXPECT_EQ(dialog->findChild<QTabWidget*>("tabWidget")->currentIndex(), row.index) << row.page;
    }
    // A later choice of an absent page keeps the tab chosen before.
    std::unique_ptr<SettingsDialog> dialog(factory->CreateSettingsDialog());
    dialog->SetSelectedPage(SettingDialogPage::Video);
    dialog->SetSelectedPage(SettingDialogPage::Sharing);
    EXPECT_EQ(dialog->findChild<QTabWidget*>("tabWidget")->currentIndex(), 3);
}

TEST_F(SettingsDialogTest, OkAsksThePagesInOrderAndStopsAtTheFirstRefusal)
{
    auto dialog = MakeCounted();
    auto tabs = dialog->UseCountingTabs();
    tabs[1]->accepts = false;
    dialog->show();
    auto* ok = dialog->findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok);
    ok->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    const std::array<int, 6> asked = {1, 1, 0, 0, 0, 0};
    for (int page = 0; page < 6; ++page)
        EXPECT_EQ(tabs[page]->validated, asked[page]) << page;

    tabs[1]->accepts = true;
    ok->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    for (int page = 0; page < 6; ++page)
        EXPECT_EQ(tabs[page]->validated, asked[page] + 1) << page;
}

TEST_F(SettingsDialogTest, EveryShowingRestoresThePagesWithHotkeysOff)
{
    auto dialog = MakeCounted();
    auto tabs = dialog->UseCountingTabs();
    ASSERT_TRUE(host.kit.hotkeys->AreHotkeysEnabled());
    for (int showing = 1; showing <= 2; ++showing) {
        dialog->show();
        EXPECT_FALSE(host.kit.hotkeys->AreHotkeysEnabled());
        for (auto* tab : tabs)
            EXPECT_EQ(tab->restored, showing);
        dialog->hide();
        EXPECT_TRUE(host.kit.hotkeys->AreHotkeysEnabled());
    }
    for (auto* tab : tabs)
        EXPECT_EQ(tab->validated, 0);
}

// Marks every text of the dialog's context, so that a relabel shows.
class MarkingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        return QByteArray(context) == "SettingsDialog" ? QString("[%1]").arg(source) : QString();
    }
};

TEST_F(SettingsDialogTest, LanguageChangeRelabelsTabsAndTitle)
{
    std::unique_ptr<SettingsDialog> dialog(factory->CreateSettingsDialog());
    dialog->setWindowTitle("stale");
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    auto* tabs = dialog->findChild<QTabWidget*>("tabWidget");
    EXPECT_EQ(tabs->tabText(0), "[General]");
    EXPECT_EQ(tabs->tabText(2), "[Keyboard\nShortcuts]");
    EXPECT_EQ(dialog->windowTitle().toStdString(), host.kit.customization->GetApplicationTitle());
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(tabs->tabText(5), "Effects");
}

TEST_F(SettingsDialogTest, NullServicesAreRefused)
{
    EXPECT_THROW(SettingsDialog(nullptr, host.userSettings, host.kit.captureSettings, host.kit.customization,
                     host.kit.settings, host.kit.links, host.kit.lookAndFeel, host.kit.devices,
                     host.kit.schedulerSettings, host.settingsController, host.social),
        std::logic_error);
    EXPECT_THROW(TW::Module::Common::Factory(host.kit.hotkeys, host.userSettings, host.kit.captureSettings,
                     host.kit.customization, host.kit.settings, host.kit.links, host.kit.lookAndFeel, host.kit.devices,
                     host.kit.schedulerSettings, host.settingsController, host.social, nullptr),
        std::logic_error);
}

} // namespace
