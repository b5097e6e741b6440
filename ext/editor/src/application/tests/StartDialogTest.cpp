// The start dialog offscreen: what each choice leaves for the caller, the one notification its destruction
// publishes, the help link, its layout; and the mode buttons' drawing and hover animation.

#include "QueuedFileDialogs.h"
#include "UrlCatcher.h"

#include "gui/StartDialog/ModeButton.h"
#include "gui/StartDialog/StartDialog.h"

#include "Filesystem.h"
#include "PubSub/Subscriber.h"
#include "Settings.h"
#include "State/NewProject.h"
#include "VLabel.h"

#include <libApplication/Application.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/LinksManager.h>
#include <libApplication/SettingsManager.h>
#include <libVQtUi/StandardDialogs.h>
#include <testsupport/TempDir.h>
#include <testsupport/TestMedia.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace {

// What the notifications carried, read while they were delivered.
class OutcomeListener : public PubSub::Subscriber<State::NewProjectDoneNotification>
{
public:
    OutcomeListener()
        : PubSub::Agent("StartDialogTest::OutcomeListener")
    {
        subscribeAll(typeid(State::NewProject).name());
    }
    ~OutcomeListener() override { unsubscribeAll(typeid(State::NewProject).name()); }

    void notify(State::NewProjectDoneNotification const& notification) override
    {
        auto const* outcome = static_cast<State::NewProject const*>(notification.object);
        outcomes.push_back(*outcome);
    }

    std::vector<State::NewProject> outcomes;
};

// The file dialogs of QueuedFileDialogs, also keeping the folder each open dialog starts in.
class FolderKeepingDialogs : public QueuedFileDialogs
{
public:
    QString getOpenFileName(QWidget* parent, QString const& caption, QString const& dir, QString const& filter,
        QString* selected, QFileDialog::Options options) override
    {
        folders << dir;
        return QueuedFileDialogs::getOpenFileName(parent, caption, dir, filter, selected, options);
    }

    QStringList folders;
};

class StartDialogTest : public Klipwerk::Test::TempDir
{
protected:
    void SetUp() override
    {
        Vorlix::App::Application::SetSettingsManager(Vorlix::App::SettingsManager::AtPath(filePath("app.ini")));
        Vorlix::App::Application::SetCustomizationManager(std::make_shared<Vorlix::App::CustomizationManager>(
            std::map<std::string, std::string> {{"ProjectFileExtension", "klwp"}}));
        dialogs = std::make_shared<FolderKeepingDialogs>();
        Vorlix::Gui::StandardDialogs::setBackend(dialogs);
    }
    void TearDown() override
    {
        Vorlix::Gui::StandardDialogs::setBackend(nullptr);
        Vorlix::App::Application::SetLinksManager(nullptr);
        Vorlix::App::Application::SetCustomizationManager(nullptr);
        Vorlix::App::Application::SetSettingsManager(nullptr);
    }

    // An existing project file under the test's folder.
    QString project(QString const& folder, QString const& name)
    {
        QDir().mkpath(filePath(folder));
        QString const path = filePath(folder + "/" + name + "." + Settings::projectFileExtension());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    template <class T> static T* child(StartDialog const& dialog, char const* name)
    {
        T* found = dialog.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static void click(StartDialog const& dialog, char const* name)
    {
        if (QString(name) == "openProject")
            QTest::mouseClick(child<VLabel>(dialog, name), Qt::LeftButton);
        else
            QTest::mouseClick(child<QToolButton>(dialog, name), Qt::LeftButton);
    }

    OutcomeListener listener;
    std::shared_ptr<FolderKeepingDialogs> dialogs;
};

TEST_F(StartDialogTest, ADialogNeverShownPublishesOnceWhenDestroyed)
{
    {
        StartDialog dialog(nullptr);
        EXPECT_EQ(dialog.chosenMode(), 0);
        EXPECT_TRUE(dialog.selectedProjectPath().isEmpty());
        EXPECT_TRUE(listener.outcomes.empty());
    }
    ASSERT_EQ(listener.outcomes.size(), 1u);
    EXPECT_FALSE(listener.outcomes[0].isDialogShown);
    EXPECT_FALSE(listener.outcomes[0].isEasyMode);
}

TEST_F(StartDialogTest, EachChoiceLeavesItsModePathAndOutcome)
{
    struct Case
    {
        char const* name;
        std::vector<char const*> clicks; // the dialog stays open until the last
        bool secondOpenChoosesProject; // else every file dialog is cancelled
        int result;
        int mode;
    };
    std::vector<Case> const cases {
        {"full", {"fullMode"}, false, QDialog::Accepted, 0},
        {"easy", {"easyMode"}, false, QDialog::Accepted, 1},
        {"close", {"close"}, false, QDialog::Rejected, 0},
        {"cancelled open, then full", {"openProject", "fullMode"}, false, QDialog::Accepted, 0},
        {"cancelled open, then a project", {"openProject", "openProject"}, true, QDialog::Accepted, 0},
    };
    QString const chosen = project("projects", "chosen");
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        listener.outcomes.clear();
        dialogs->answers = {QStringList()};
        if (c.secondOpenChoosesProject)
            dialogs->answers.push_back({chosen});
        {
            StartDialog dialog(nullptr);
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            for (std::size_t i = 0; i < c.clicks.size(); ++i) {
                EXPECT_TRUE(dialog.isVisible()) << "before click " << i;
                click(dialog, c.clicks[i]);
                if (i + 1 < c.clicks.size()) {
                    EXPECT_TRUE(dialog.selectedProjectPath().isEmpty());
                }
            }
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), c.result);
            EXPECT_EQ(dialog.chosenMode(), c.mode);
            EXPECT_EQ(dialog.selectedProjectPath(), c.secondOpenChoosesProject ? chosen : QString());
            EXPECT_TRUE(listener.outcomes.empty());
        }
        ASSERT_EQ(listener.outcomes.size(), 1u);
        EXPECT_TRUE(listener.outcomes[0].isDialogShown);
        EXPECT_EQ(listener.outcomes[0].isEasyMode, c.mode == 1);
    }
}

TEST_F(StartDialogTest, OpenProjectStartsInTheFolderOfTheLatestRecentProject)
{
    QString const latest = project("latest", "a");
    QString const older = project("older", "b");
    Filesystem::saveRecentProjects({latest, older});
    StartDialog dialog(nullptr);
    dialog.openProject();
    // Without recent projects the file dialog starts in the projects folder.
    Filesystem::saveRecentProjects({});
    dialog.openProject();
    ASSERT_EQ(dialogs->folders.size(), 2);
    ASSERT_EQ(Settings::projectFileExtension(), "klwp");
    auto const canonical = [](QString const& path) { return QFileInfo(path).canonicalFilePath(); };
    EXPECT_EQ(canonical(dialogs->folders[0]).toStdString(), canonical(filePath("latest")).toStdString());
    EXPECT_EQ(canonical(dialogs->folders[1]).toStdString(), canonical(Settings::projectPath()).toStdString());
    EXPECT_TRUE(dialog.selectedProjectPath().isEmpty());
}

TEST_F(StartDialogTest, HelpOpensTheUserGuideLink)
{
    Vorlix::App::Application::SetLinksManager(std::make_shared<Vorlix::App::LinksManager>(
        std::map<std::string, std::string> {{"USER_GUIDE_URL_newprojectdialog", "https://help.klipwerk.example/start"}}));
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    StartDialog dialog(nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    click(dialog, "help");
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(catcher.urls, QList<QUrl> {QUrl(QStringLiteral("https://help.klipwerk.example/start"))});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(child<QToolButton>(dialog, "help")->property("statisticsEvent").toString(), "HELP_CLICKED");
}

TEST_F(StartDialogTest, RowsAreReversedAndTheLogoTakesHalfItsPicture)
{
    StartDialog dialog(nullptr);
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.windowTitle(), "New project");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* close = child<QToolButton>(dialog, "close");
    auto* help = child<QToolButton>(dialog, "help");
    auto* logo = child<QLabel>(dialog, "logo");
    auto* open = child<VLabel>(dialog, "openProject");
    EXPECT_LT(close->geometry().right(), help->geometry().left());
    EXPECT_LT(help->geometry().right(), logo->geometry().left());
    EXPECT_GT(open->geometry().left(), dialog.width() / 2);
    EXPECT_GT(logo->geometry().left(), dialog.width() / 2);

    struct Case
    {
        QSize picture;
        QSize expected;
    };
    // Odd sizes round half up; a null picture leaves the last size.
    for (Case const& c : {Case {{101, 41}, {51, 21}}, Case {{60, 30}, {30, 15}}, Case {{0, 0}, {30, 15}}}) {
        QPixmap picture;
        if (!c.picture.isEmpty()) {
            picture = QPixmap(c.picture);
            picture.fill(Qt::white);
        }
        EXPECT_TRUE(dialog.setProperty("logoPixmap", picture));
        EXPECT_EQ(logo->minimumSize(), c.expected) << c.picture.width();
        EXPECT_EQ(logo->maximumSize(), c.expected) << c.picture.width();
    }
}

// A mode button on plain colours, so that what it draws can be told apart.
class ModeButtonTest : public ::testing::Test
{
protected:
    ModeButtonTest()
    {
        button.setBackground(kBackground);
        button.setBorderColor(kBackground);
        button.setTextColor(Qt::red);
        button.setTextAltColor(Qt::green);
        button.setTextShift(10);
        button.setTextSpacing(30);
        button.resize(200, 120);
        button.show();
    }

    // Pixels of a horizontal band that are not the background.
    int marked(QImage const& picture, int top, int height) const
    {
        int count = 0;
        for (int y = top; y < top + height && y < picture.height(); ++y) {
            for (int x = 1; x < picture.width() - 1; ++x)
                count += picture.pixelColor(x, y) != kBackground;
        }
        return count;
    }

    QImage grab() { return button.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QColor const kBackground {20, 30, 40};
    ModeButton button {nullptr};
};

TEST_F(ModeButtonTest, DrawsTheFirstTwoTextLinesOnly)
{
    struct Case
    {
        char const* text;
        bool second;
    };
    int const line = QFontMetrics(button.font()).height();
    for (Case const& c : {Case {"one", false}, Case {"one\ntwo", true}, Case {"one\ntwo\nthree", true}}) {
        SCOPED_TRACE(c.text);
        button.setText(c.text);
        QImage const picture = grab();
        EXPECT_GT(marked(picture, 10, line), 0);
        EXPECT_EQ(marked(picture, 40, line) > 0, c.second);
        EXPECT_EQ(marked(picture, 70, 120 - 70 - 1), 0);
    }
}

TEST_F(ModeButtonTest, TheIconSitsOnTheMiddleOfThePicturesBottomEdge)
{
    QPixmap icon(20, 20);
    icon.fill(Qt::blue);
    button.setPixmap(icon);
    // No picture: the icon is centred on (0, -1), so only its lower right quarter shows.
    QImage picture = grab();
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(9, 8), QColor(Qt::blue));
    EXPECT_NE(picture.pixelColor(10, 9), QColor(Qt::blue));
    EXPECT_NE(picture.pixelColor(100, 49), QColor(Qt::blue));

    // A 400 x 100 picture fits as 200 x 50: its bottom edge is row 49, whose middle is (100, 49).
    QPixmap background(400, 100);
    background.fill(Qt::yellow);
    button.setBackgroundPixmap(background);
    picture = grab();
    EXPECT_EQ(picture.pixelColor(100, 49), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(90, 39), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(109, 58), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(89, 30), QColor(Qt::yellow));
    EXPECT_EQ(picture.pixelColor(30, 60), kBackground);
    EXPECT_NE(picture.pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(ModeButtonTest, HoverPlaysTheMovieAndLeavingShowsItsFirstFrameAgain)
{
    // Ten different frames, played once.
    QString const movie = Klipwerk::Test::TestMedia::generate("mode-button-hover.gif",
        {"-f", "lavfi", "-i", "testsrc2=s=32x32:r=10:d=1", "-loop", "-1"});
    ASSERT_FALSE(movie.isEmpty());
    // With a picture the frames are centred at (100, 49), all inside the button.
    QPixmap background(400, 100);
    background.fill(Qt::yellow);
    button.setBackgroundPixmap(background);
    button.setMoviePath(movie);
    EXPECT_EQ(button.moviePath(), movie);
    ASSERT_NE(button.findChild<QMovie*>(), nullptr);
    EXPECT_EQ(button.findChild<QMovie*>()->speed(), 200);
    QImage const first = grab();

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&button, &enter);
    bool moved = false;
    for (int i = 0; i < 60 && !moved; ++i) {
        QTest::qWait(50);
        moved = grab() != first;
    }
    EXPECT_TRUE(moved);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(grab(), first);
}

} // namespace
