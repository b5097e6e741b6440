#include "ConfiguringTestFixture.h"

#include <libApplication/AlertResponder.h>
#include <libTWHotkey/GlobalHotkey.h>
#include <testsupport/LogLines.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace ConfiguringTest;
namespace ModuleAction = Vorlix::TW::Module::Capturing::UI::Action;

namespace {

class ConfiguringScreenshot : public ConfiguringFixture
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        LinkAndShow(QRect(100, 50, 320, 200));
    }

    // Runs `onOpen` with the Save As dialog once its loop runs.
    void WhenOpen(std::function<void(QFileDialog&)> onOpen)
    {
        watcher.disconnect();
        watcher.setInterval(10);
        QObject::connect(&watcher, &QTimer::timeout, [this, onOpen]() {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            watcher.stop();
            onOpen(*dialog);
        });
        watcher.start();
    }

    // Accepts the dialog with the proposed name, or with `typed` when given; returns the proposed name.
    void AcceptNextDialog(QString& proposed, QString const& typed = {})
    {
        WhenOpen([&proposed, typed](QFileDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            proposed = QFileInfo(edit->text()).fileName();
            if (!typed.isEmpty())
                edit->setText(typed);
            QTest::keyClick(edit, Qt::Key_Return);
        });
    }

    QStringList SavedFiles() const { return QDir(kit.ScreenshotsFolder()).entryList(QDir::Files, QDir::Name); }

    QTimer watcher;
};

} // namespace

TEST_F(ConfiguringScreenshot, ScreenshotsInOneSecondAreNumbered)
{
    QRegularExpression const name(
        QStringLiteral("^Screenshot (\\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d)( \\d+)?\\.png$"));
    // Three shots have to fall within one second; a change of second in between starts the round again.
    for (int round = 0; round < 5; ++round) {
        QDir(kit.ScreenshotsFolder()).removeRecursively();
        QStringList proposed;
        for (int shot = 0; shot < 3; ++shot) {
            QString file;
            AcceptNextDialog(file);
            if (shot == 1)
                Press(Vorlix::TW::Hotkey::TAKE_SCREENSHOT);
            else
                Action(ModuleAction::ACTION_SAVE_SCREENSHOT)->trigger();
            proposed << file;
        }
        QStringList stamps;
        for (QString const& file : proposed) {
            auto const match = name.match(file);
            ASSERT_TRUE(match.hasMatch()) << file.toStdString();
            stamps << match.captured(1);
        }
        if (stamps.at(0) != stamps.at(2))
            continue;
        EXPECT_TRUE(name.match(proposed.at(0)).captured(2).isEmpty());
        EXPECT_EQ(name.match(proposed.at(1)).captured(2), QStringLiteral(" 2"));
        EXPECT_EQ(name.match(proposed.at(2)).captured(2), QStringLiteral(" 3"));
        proposed.sort();
        EXPECT_EQ(SavedFiles().join(QLatin1Char('|')).toStdString(), proposed.join(QLatin1Char('|')).toStdString());
        // The picture is the area, in device pixels.
        QImage const saved(QDir(kit.ScreenshotsFolder()).filePath(proposed.at(2)));
        EXPECT_EQ(saved.size(), QSize(320, 200) * qApp->devicePixelRatio());
        return;
    }
    FAIL() << "never three screenshots within one second";
}

TEST_F(ConfiguringScreenshot, AFailedSaveIsLoggedAndShownWithItsPath)
{
    Vorlix::App::AlertResponder alerts;
    Klipwerk::Test::LogLines log;
    QString proposed;
    // No image format has this suffix, so the save fails.
    QString const typed = QStringLiteral("a<b>&c.xyz");
    AcceptNextDialog(proposed, typed);
    Action(ModuleAction::ACTION_SAVE_SCREENSHOT)->trigger();

    QString const path = QDir(kit.ScreenshotsFolder()).filePath(typed);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(log.count(google::GLOG_WARNING, "Can't save the screenshot to " + path.toStdString()), 1);
    ASSERT_EQ(alerts.Records().size(), 1u);
    QString const text = alerts.Records().front().text;
    EXPECT_TRUE(text.contains(QStringLiteral("a&lt;b&gt;&amp;c.xyz"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("<b>"))) << text.toStdString();
    EXPECT_EQ(alerts.Records().front().level, 2);
}

TEST_F(ConfiguringScreenshot, ClosingThePanelClosesTheOpenSaveDialogFirst)
{
    struct Case
    {
        const char* what;
        bool quit;
    } const cases[] = {
        {"quit refused: the area comes back", false},
        {"quitting: the state goes away while its dialog is open", true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        if (!state)
            LinkAndShow(QRect(100, 50, 320, 200));
        Klipwerk::Test::LogLines log;
        bool dialogGone = false;
        handler.onClose = [this, &c]() {
            if (c.quit)
                state.reset();
            return c.quit;
        };
        WhenOpen([this, &dialogGone](QFileDialog& dialog) {
            QPointer<QFileDialog> open(&dialog);
            // A second request while the dialog is open is refused.
            Press(Vorlix::TW::Hotkey::TAKE_SCREENSHOT);
            emit Panel()->CloseRequest();
            dialogGone = !open || !open->isVisible();
        });
        Action(ModuleAction::ACTION_SAVE_SCREENSHOT)->trigger();

        EXPECT_TRUE(dialogGone);
        EXPECT_TRUE(SavedFiles().isEmpty());
        EXPECT_EQ(log.count(google::GLOG_WARNING, "Trying to take a screenshot while taking another screenshot"), 1);
        EXPECT_EQ(state == nullptr, c.quit);
        EXPECT_EQ(selector->visible, !c.quit);
        EXPECT_EQ(selector->frozen, c.quit);
    }
}
