// The preferences dialog offscreen over the real settings stores of a private home: the language list built from
// the menu's actions, the folder checks of OK, what OK writes and in which order, the tab bar and the folder chooser.

#include "FakeYoutubeProtocol.h"
#include "QueuedFileDialogs.h"
#include "SettingsFixture.h"

#include "gui/PreferencesDialog.h"

#include "Settings.h"
#include "util/Social/SocialIntegration.h"

#include <libApplication/ISettingsManagerObserver.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every value written to a store, in the order written, as "key=value".
class WriteLog : public Vorlix::App::ISettingsManagerObserver
{
public:
    void SettingChangedBool(std::string const& key, bool value, std::optional<bool>) override
    {
        writes.push_back(key + "=" + (value ? "true" : "false"));
    }
    void SettingChangedInt(std::string const& key, int value, std::optional<int>) override
    {
        writes.push_back(key + "=" + std::to_string(value));
    }
    void SettingChangedString(std::string const& key, std::string const& value, std::optional<std::string>) override
    {
        writes.push_back(key + "=" + value);
    }
    void SettingChangedByteArray(
        std::string const& key, std::vector<unsigned char> const&, std::optional<std::vector<unsigned char>>) override
    {
        writes.push_back(key + "=<bytes>");
    }
    void SettingChangedInt64(std::string const& key, long long value, std::optional<long long>) override
    {
        writes.push_back(key + "=" + std::to_string(value));
    }
    void SettingChangedDouble(std::string const& key, double value, std::optional<double>) override
    {
        writes.push_back(key + "=" + std::to_string(value));
    }

    std::vector<std::string> writes;
};

// One action of the language menu; a null code is an action that is not a language.
struct Language
{
    char const* code;
    char const* text;
    bool checked;
};

class PreferencesDialogTest : public Klipwerk::Test::SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        dialogs = std::make_shared<QueuedFileDialogs>();
        Vorlix::Gui::StandardDialogs::setBackend(dialogs);
        SocialIntegration::installProtocol(&protocol);
    }

    void TearDown() override
    {
        unwatch();
        QToolTip::hideText();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SocialIntegration::installProtocol(nullptr);
        Vorlix::Gui::StandardDialogs::setBackend(nullptr);
        SettingsFixture::TearDown();
    }

    // The menu's actions, in one exclusive group as the language menu keeps them; each counts its triggers.
    QList<QAction*> makeLanguages(std::vector<Language> const& languages)
    {
        auto* group = new QActionGroup(&menu);
        QList<QAction*> actions;
        for (Language const& language : languages) {
            auto* action = new QAction(QString::fromUtf8(language.text), &menu);
            action->setCheckable(true);
            action->setChecked(language.checked);
            if (language.code)
                action->setData(QString::fromLatin1(language.code));
            group->addAction(action);
            int const index = int(triggers.size());
            triggers.push_back(0);
            QObject::connect(action, &QAction::triggered, &menu, [this, index] { ++triggers[std::size_t(index)]; });
            actions << action;
        }
        return actions;
    }

    std::unique_ptr<PreferencesDialog> makeDialog(std::vector<Language> const& languages = {{"en", "English", true}})
    {
        auto dialog = std::make_unique<PreferencesDialog>(makeLanguages(languages), nullptr);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        dialog->activateWindow();
        return dialog;
    }

    template <class T> static T* child(QWidget& dialog, char const* name)
    {
        T* found = dialog.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static void pressOk(QWidget& dialog)
    {
        QPushButton* ok = child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    void watch()
    {
        appStore->RegisterObserver(&log);
        productStore->RegisterObserver(&log);
    }
    void unwatch()
    {
        appStore->UnregisterObserver(&log);
        productStore->UnregisterObserver(&log);
    }

    QObject menu;
    std::vector<int> triggers;
    WriteLog log;
    FakeYoutubeProtocol protocol;
    std::shared_ptr<QueuedFileDialogs> dialogs;
};

TEST_F(PreferencesDialogTest, offersTheLanguageActionsByCodeAndTriggersTheChosenOneOnOk)
{
    struct Case
    {
        char const* name;
        std::vector<Language> menu;
        QStringList items;
        QString current;
        std::vector<int> triggered;
    };
    std::vector<Case> const cases {
        {"sorted by code, not by name; actions without data skipped",
            {{"ru", "Alpha", false}, {nullptr, "Get more languages", false}, {"de", "Zeta", false}, {"en", "Mid", true},
                {nullptr, "", false}},
            {"Zeta", "Mid", "Alpha"}, "Mid", {0, 0, 0, 1, 0}},
        {"the later of two actions with one code wins",
            {{"de", "Deutsch (old)", false}, {"en", "English", true}, {"de", "Deutsch", false}}, {"Deutsch", "English"},
            "English", {0, 1, 0}},
        {"a checked action replaced by a later one with its code is not current",
            {{"fr", "Francais (old)", true}, {"fr", "Francais", false}, {"it", "Italiano", false}},
            {"Francais", "Italiano"}, "Francais", {0, 1, 0}},
        {"none checked: the smallest code is current", {{"pt", "Portugues", false}, {"it", "Italiano", false}},
            {"Italiano", "Portugues"}, "Italiano", {0, 1}},
        {"no languages at all", {{nullptr, "Get more languages", false}}, {}, {}, {0}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        triggers.clear();
        auto dialog = makeDialog(c.menu);
        auto* combo = child<QComboBox>(*dialog, "languageComboBox");
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(combo->currentText(), c.current);

        pressOk(*dialog);
        EXPECT_EQ(triggers, c.triggered);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_FALSE(dialog->isVisible());
    }
}

TEST_F(PreferencesDialogTest, okWritesEverySettingInOrderAndTriggersTheCurrentLanguage)
{
    QString const home = path();
    Settings::setCheckForUpdates(false);
    Settings::setSendStatistics(false);
    Settings::setDontShowStartDialog(true);
    Settings::setNotificationsEnabled(false);
    // Untidy folders come back cleaned.
    Settings::setProjectPath(home + "/projects//mine/./");
    Settings::setExportPath(home + "/videos");
    Settings::setAudioRecordPath("  " + home + "/audio/../voice  ");
    Settings::setStabilizedFilePath(QString());

    auto dialog = makeDialog({{"de", "Deutsch", false}, {"en", "English", true}});
    EXPECT_FALSE(child<QCheckBox>(*dialog, "checkForUpdatesCheckBox")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(*dialog, "statisticsCheckBox")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(*dialog, "newProjectCheckBox")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(*dialog, "notificationsCheckBox")->isChecked());
    EXPECT_EQ(child<QLineEdit>(*dialog, "projectSavePath")->text(), home + "/projects//mine/./");
    // The software OpenGL row is kept at the implementation in use and not shown.
    EXPECT_TRUE(child<QCheckBox>(*dialog, "softwareOpenglCheckBox")->isHidden());
    EXPECT_TRUE(child<QLabel>(*dialog, "softwareOpenglLabel")->isHidden());
    EXPECT_TRUE(child<QFrame>(*dialog, "hLine")->isHidden());
    EXPECT_FALSE(child<QFrame>(*dialog, "hLine_2")->isHidden());

    // A caption clicks its check box.
    QTest::mouseClick(child<QLabel>(*dialog, "statisticsLabel"), Qt::LeftButton);
    auto* statistics = child<QCheckBox>(*dialog, "statisticsCheckBox");
    EXPECT_TRUE(QTest::qWaitFor([statistics] { return statistics->isChecked(); }));

    watch();
    pressOk(*dialog);
    unwatch();

    std::vector<std::string> const expected {
        Settings::autoUpdateKey + "=false",
        Settings::sendStatisticsKey + "=true",
        Settings::dontShowStartDialogKey + "=true",
        Settings::notificationsEnabledKey + "=false",
        Settings::projectPathKey + "=" + (home + "/projects/mine").toStdString(),
        Settings::exportPathKey + "=" + (home + "/videos").toStdString(),
        Settings::audioRecordPathKey + "=" + (home + "/voice").toStdString(),
        Settings::stabilizedFilePathKey + "=",
    };
    EXPECT_EQ(log.writes, expected);
    EXPECT_EQ(triggers, (std::vector<int> {0, 1}));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Settings::projectPath(), home + "/projects/mine");
    EXPECT_EQ(Settings::stabilizedFilePath(), QString());
}

TEST_F(PreferencesDialogTest, cancelWritesNothingAndTriggersNothing)
{
    auto dialog = makeDialog();
    child<QLineEdit>(*dialog, "projectSavePath")->setText(path() + "/elsewhere");
    QTest::mouseClick(child<QCheckBox>(*dialog, "notificationsCheckBox"), Qt::LeftButton);
    watch();
    QTest::mouseClick(child<QDialogButtonBox>(*dialog, "buttonBox")->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    unwatch();
    EXPECT_TRUE(log.writes.empty());
    EXPECT_EQ(triggers, (std::vector<int> {0}));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(PreferencesDialogTest, okChecksOnlyTheProjectAndVideoFolders)
{
    struct Case
    {
        char const* project;
        char const* video;
        char const* audio;
        char const* stabilized;
        char const* rejectedEdit; // null: OK passes
    };
    std::vector<Case> const cases {
        {"/home/a?b", "/home/video", "/home/audio", "/home/stable", "projectSavePath"},
        {"/home/projects", "/home/v*deo", "/home/audio", "/home/stable", "videoSavePath"},
        {"/home/a<b", "/home/v|deo", "/home/audio", "/home/stable", "projectSavePath"},
        {"/home/x:y", "/home/video", "/home/audio", "/home/stable", "projectSavePath"},
        {"/home/projects", "/home/\"video\"", "/home/audio", "/home/stable", "videoSavePath"},
        // A colon only in a first part that opens the path.
        {"c:/projects", "", "/home/audio", "/home/stable", nullptr},
        {"/home/projects", "/home/video", "/home/a|udio?", "/home/st*ble", nullptr},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.project) + " " + c.video + " " + c.audio + " " + c.stabilized);
        QToolTip::hideText();
        triggers.clear();
        auto dialog = makeDialog();
        child<QLineEdit>(*dialog, "projectSavePath")->setText(QString::fromUtf8(c.project));
        child<QLineEdit>(*dialog, "videoSavePath")->setText(QString::fromUtf8(c.video));
        child<QLineEdit>(*dialog, "audioRecordPath")->setText(QString::fromUtf8(c.audio));
        child<QLineEdit>(*dialog, "stabilizedFilePath")->setText(QString::fromUtf8(c.stabilized));
        log.writes.clear();
        watch();
        pressOk(*dialog);
        unwatch();

        if (c.rejectedEdit) {
            auto* edit = child<QLineEdit>(*dialog, c.rejectedEdit);
            EXPECT_EQ(QToolTip::text(), "Unsupported symbols");
            EXPECT_TRUE(edit->hasFocus());
            EXPECT_EQ(edit->selectedText(), edit->text());
            EXPECT_TRUE(log.writes.empty());
            EXPECT_EQ(triggers, (std::vector<int> {0}));
            EXPECT_TRUE(dialog->isVisible());
        } else {
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            EXPECT_EQ(Settings::audioRecordPath(), QString::fromUtf8(c.audio));
            EXPECT_EQ(Settings::stabilizedFilePath(), QString::fromUtf8(c.stabilized));
            EXPECT_EQ(Settings::projectPath(), QString::fromUtf8(c.project));
            EXPECT_EQ(log.writes.size(), 8u);
        }
    }
}

TEST_F(PreferencesDialogTest, tabBarShowsItsPagesAndLeavesOutAccelerationWhenNoneIsOffered)
{
    auto dialog = makeDialog();
    auto* pages = child<QStackedWidget>(*dialog, "stackedWidget");
    EXPECT_EQ(pages->currentWidget(), child<QWidget>(*dialog, "generalTab"));
    EXPECT_TRUE(child<QToolButton>(*dialog, "general")->isChecked());

    // No accelerator is offered on the test machine.
    EXPECT_TRUE(child<QToolButton>(*dialog, "acceleration")->isHidden());
    EXPECT_TRUE(child<QFrame>(*dialog, "accelerationDelimiter")->isHidden());
    EXPECT_NE(child<QWidget>(*dialog, "accelerationSettings"), nullptr);
    for (char const* name : {"general", "files", "sharing", "filesDelimiter", "sharingDelimeter"})
        EXPECT_TRUE(child<QWidget>(*dialog, name)->isVisible()) << name;

    std::vector<std::pair<char const*, char const*>> const tabs {
        {"sharing", "sharingTab"}, {"files", "filesTab"}, {"general", "generalTab"}};
    for (auto const& [button, page] : tabs) {
        QTest::mouseClick(child<QToolButton>(*dialog, button), Qt::LeftButton);
        EXPECT_EQ(pages->currentWidget(), child<QWidget>(*dialog, page)) << button;
        int checked = 0;
        for (char const* name : {"general", "files", "sharing", "acceleration"})
            checked += child<QToolButton>(*dialog, name)->isChecked() ? 1 : 0;
        EXPECT_EQ(checked, 1) << button;
        EXPECT_TRUE(child<QToolButton>(*dialog, button)->isChecked());
    }

    // The sign-in panel sits on the sharing page.
    QWidget* panel = nullptr;
    for (QWidget* widget : child<QWidget>(*dialog, "sharingWidget")->findChildren<QWidget*>()) {
        if (widget->property("styleHint").toString() == "youtube")
            panel = widget;
    }
    EXPECT_NE(panel, nullptr);

    // Shown, the dialog keeps its size.
    EXPECT_EQ(dialog->minimumSize(), dialog->size());
    EXPECT_EQ(dialog->maximumSize(), dialog->size());
}

TEST_F(PreferencesDialogTest, browseButtonsReplaceTheirOwnFolderUnlessTheChooserIsCancelled)
{
    auto dialog = makeDialog();
    auto* project = child<QLineEdit>(*dialog, "projectSavePath");
    auto* video = child<QLineEdit>(*dialog, "videoSavePath");
    auto* audio = child<QLineEdit>(*dialog, "audioRecordPath");
    auto* stabilized = child<QLineEdit>(*dialog, "stabilizedFilePath");
    project->setText("/start/project");
    video->setText("/start/video");
    audio->setText("/start/audio");
    stabilized->setText("/start/stabilized");

    // Chosen folders come back cleaned; an empty answer is a cancelled chooser.
    dialogs->answers = {{"/chosen//audio/"}, {}, {"/chosen/stabilized"}};
    QTest::mouseClick(child<QToolButton>(*dialog, "audioRecordPathButton"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>(*dialog, "projectSavePathButton"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>(*dialog, "stabilizedFilePathButton"), Qt::LeftButton);
    EXPECT_EQ(audio->text(), "/chosen/audio");
    EXPECT_EQ(project->text(), "/start/project");
    EXPECT_EQ(stabilized->text(), "/chosen/stabilized");
    EXPECT_EQ(video->text(), "/start/video");
    EXPECT_EQ(dialogs->captions, (QStringList {"Select Folder", "Select Folder", "Select Folder"}));

    // Anything but a line edit opens no chooser.
    dialog->browsePathFor(child<QToolButton>(*dialog, "videoSavePathButton"));
    dialog->browsePathFor(nullptr);
    EXPECT_EQ(dialogs->captions.size(), 3);
}

} // namespace
