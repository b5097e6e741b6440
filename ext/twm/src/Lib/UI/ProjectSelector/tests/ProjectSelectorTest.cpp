#include "UI/ProjectSelector/DialogProjectSelector.h"
#include "UI/ProjectSelector/ProjectSelectionStrategies.h"

#include "UI/ParentProvider/ParentProvider.h"

#include <Capture/IProjectManager.h>
#include <libApplication/AlertResponder.h>
#include <libApplication/CustomizationManager.h>
#include <libTWUserSettings/PathsSettings.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Vorlix;
using namespace Vorlix::Tarnwell;
using namespace Vorlix::Tarnwell::UI;

namespace {

// Answers the selector's queries from fixed lists and counts them.
class FakeProjectManager : public IProjectManager
{
public:
    std::vector<std::string> video {".a", ".b"};
    std::vector<std::string> image {".i"};
    bool isVideo = false;
    bool isImage = false;
    mutable int videoQueries = 0;
    mutable int imageQueries = 0;

    std::vector<std::string> GetVideoProjectExtensions() const override { return video; }
    std::vector<std::string> GetImageProjectExtensions() const override { return image; }
    bool IsVideoProject(const ioPath&) const override { return ++videoQueries, isVideo; }
    bool IsImageProject(const ioPath&) const override { return ++imageQueries, isImage; }
    void CreateProject(const ioPath&) override { }
    std::shared_ptr<IProject> GetCurrentProject() const override { return nullptr; }
    void CloseCurrentProject(bool) override { }
};

// Runs `act` on the first modal window of type W once it is shown.
template <class W> void whenShown(std::function<void(W&)> act)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* window = qobject_cast<W*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*window);
        }
    });
    timer->start(5);
}

// Types the file's name into the dialog and accepts it, as a user would. selectFile() would select
// nothing while the dialog's file list, filled in the background, does not hold the file yet, and
// the accept would then be ignored.
void choose(QFileDialog& dialog, const QString& path)
{
    const QFileInfo file(path);
    dialog.setDirectory(file.absolutePath());
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) {
        // Closed all the same: a dialog left open would wait for a user.
        ADD_FAILURE() << "the dialog has no name field";
        dialog.reject();
        return;
    }
    name->setText(file.fileName());
    static_cast<QDialog&>(dialog).accept();
}

class ProjectSelectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        ASSERT_TRUE(m_dir.isValid());
        paths->SetResultsFolderPath(m_dir.path());
        parents->PushParent(&m_window);
    }

    QString file(const QString& name)
    {
        const QString path = m_dir.path() + QLatin1Char('/') + name;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        return path;
    }

    DialogProjectSelector selector()
    {
        return DialogProjectSelector(
            std::make_shared<VideoProjectSelectionStrategy>(manager), customization, paths, parents);
    }

    QTemporaryDir m_dir;
    QWidget m_window;
    std::shared_ptr<FakeProjectManager> manager = std::make_shared<FakeProjectManager>();
    std::shared_ptr<App::ICustomizationManager> customization = std::make_shared<App::CustomizationManager>(
        std::map<std::string, std::string> {{"ProductNameWithOrganization", "P"}});
    std::shared_ptr<PathsSettings> paths = std::make_shared<PathsSettings>();
    std::shared_ptr<ParentProvider> parents = std::make_shared<ParentProvider>();
};

TEST_F(ProjectSelectorTest, StrategiesOfferTheirKindsAndAskTheImageQueryOnlyAfterAVideoNo)
{
    struct Case
    {
        const char* name;
        std::function<std::shared_ptr<IProjectSelectionStrategy>(std::shared_ptr<IProjectManager>)> make;
        std::vector<std::string> extensions;
        bool isVideo;
        bool isImage;
        bool accepted;
        int videoQueries;
        int imageQueries;
    };
    auto video = [](auto m) { return std::make_shared<VideoProjectSelectionStrategy>(m); };
    auto image = [](auto m) { return std::make_shared<ImageProjectSelectionStrategy>(m); };
    auto both = [](auto m) { return std::make_shared<VideoAndImageProjectSelectionStrategy>(m); };
    const Case cases[] = {
        {"video, a video", video, {".a", ".b"}, true, false, true, 1, 0},
        {"video, an image", video, {".a", ".b"}, false, true, false, 1, 0},
        {"image, an image", image, {".i"}, false, true, true, 0, 1},
        {"image, a video", image, {".i"}, true, false, false, 0, 1},
        {"both, either kind", both, {".a", ".b", ".i"}, true, true, true, 1, 0},
        {"both, an image", both, {".a", ".b", ".i"}, false, true, true, 1, 1},
        {"both, neither", both, {".a", ".b", ".i"}, false, false, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fake = std::make_shared<FakeProjectManager>();
        fake->isVideo = c.isVideo;
        fake->isImage = c.isImage;
        const auto strategy = c.make(fake);
        EXPECT_EQ(strategy->GetSelectableExtensions(), c.extensions);
        EXPECT_EQ(strategy->CanSelectProject(ioPath("/p/x.a")), c.accepted);
        EXPECT_EQ(fake->videoQueries, c.videoQueries);
        EXPECT_EQ(fake->imageQueries, c.imageQueries);
    }
}

TEST_F(ProjectSelectorTest, NullPartsAreRefused)
{
    const auto strategy = std::make_shared<VideoProjectSelectionStrategy>(manager);
    const std::function<void()> makes[] = {
        [&] { DialogProjectSelector(nullptr, customization, paths, parents); },
        [&] { DialogProjectSelector(strategy, nullptr, paths, parents); },
        [&] { DialogProjectSelector(strategy, customization, nullptr, parents); },
        [&] { DialogProjectSelector(strategy, customization, paths, nullptr); },
        [] { VideoProjectSelectionStrategy(nullptr); },
        [] { ImageProjectSelectionStrategy(nullptr); },
        [] { VideoAndImageProjectSelectionStrategy(nullptr); },
    };
    for (size_t i = 0; i < std::size(makes); ++i) {
        SCOPED_TRACE(i);
        try {
            makes[i]();
            ADD_FAILURE() << "accepted";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find("NotNull can not initialized by null"), std::string::npos) << e.what();
        }
    }
}

TEST_F(ProjectSelectorTest, TheDialogOffersTheProjectTypesInTheResultsFolder)
{
    manager->isVideo = true;
    const QString chosen = file("take.a");
    App::AlertResponder alerts;
    auto picker = selector();
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.nameFilters(), QStringList {"P files (*.a;*.b;)"});
        EXPECT_EQ(dialog.windowTitle(), "Open Project");
        EXPECT_EQ(dialog.directory().absolutePath(), QDir(m_dir.path()).absolutePath());
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog.parentWidget(), &m_window);
        choose(dialog, chosen);
    });
    EXPECT_EQ(picker.SelectProjectPath(), chosen.toStdString());
    EXPECT_TRUE(alerts.Records().empty());
    EXPECT_EQ(manager->videoQueries, 1);
}

TEST_F(ProjectSelectorTest, ARefusedFileIsReportedOnTopWithItsNameEscaped)
{
    const QString chosen = file("a&b <i>.a");
    App::AlertResponder alerts;
    Qt::WindowFlags shownFlags;
    alerts.OnBox([&](App::AlertBox& box) { shownFlags = box.windowFlags(); });
    auto picker = selector();
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
        choose(dialog, chosen);
    });
    EXPECT_EQ(picker.SelectProjectPath(), "");

    ASSERT_EQ(alerts.Records().size(), 1u);
    const App::AlertRecord& alert = alerts.Records().front();
    EXPECT_EQ(alert.level, 1);
    EXPECT_EQ(alert.title, "");
    EXPECT_EQ(alert.text,
        "Failed to open project " + chosen.toHtmlEscaped() + ". The file may be corrupted or inaccessible.");
    EXPECT_TRUE(alert.text.contains("a&amp;b &lt;i&gt;.a"));
    EXPECT_EQ(alert.buttons, QMessageBox::Ok);
    EXPECT_EQ(alert.parent, &m_window);
    EXPECT_EQ(int(alert.flags), 0x103);
    EXPECT_EQ(int(shownFlags & 0x40400), 0x40400);
    EXPECT_EQ(int(shownFlags & 0x103), 0x103);
}

TEST_F(ProjectSelectorTest, AbortClosesWhatIsShownAndGivesNothing)
{
    auto picker = selector();
    // Nothing shown: nothing happens.
    picker.AbortProjectSelection();

    struct Case
    {
        const char* name;
        bool abortInAlert;
    };
    for (const Case c : {Case {"in the dialog", false}, Case {"in the alert", true}}) {
        SCOPED_TRACE(c.name);
        const QString chosen = file("refused.a");
        bool alertSeen = false;
        whenShown<QFileDialog>([&](QFileDialog& dialog) {
            if (!c.abortInAlert) {
                picker.AbortProjectSelection();
                return;
            }
            choose(dialog, chosen);
            whenShown<App::AlertBox>([&](App::AlertBox&) {
                alertSeen = true;
                picker.AbortProjectSelection();
            });
        });
        // Should the abort fail, the test ends instead of waiting for a user.
        QPointer<QTimer> rescue = new QTimer(qApp);
        QObject::connect(rescue, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "still shown: " << modal->metaObject()->className();
                modal->close();
            }
        });
        rescue->start(5000);
        EXPECT_EQ(picker.SelectProjectPath(), "");
        delete rescue;
        EXPECT_EQ(alertSeen, c.abortInAlert);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    picker.AbortProjectSelection();
}

TEST_F(ProjectSelectorTest, AParentDestroyedDuringTheDialogEndsTheSelection)
{
    auto* panel = new QWidget;
    parents->PushParent(panel);
    auto picker = selector();
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.parentWidget(), panel);
        delete panel;
    });
    EXPECT_EQ(picker.SelectProjectPath(), "");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Nothing is left to close.
    picker.AbortProjectSelection();
}

} // namespace
