#include "Capture/ProjectManager.h"

#include <Filesystem.h>
#include <libVQtUi/StandardDialogs.h>

#include <formatconf/FileFormats.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace Vorlix;
using namespace Vorlix::Tarnwell;

namespace {

// Answers the editor's open-files dialog with fixed paths.
class ChosenFiles : public Gui::IStandardDialogsBackend
{
public:
    explicit ChosenFiles(QStringList files)
        : m_files(std::move(files))
    { }
    QStringList getOpenFileNames(
        QWidget*, const QString&, const QString&, const QString&, QString*, QFileDialog::Options) override
    {
        return m_files;
    }
    QString getOpenFileName(
        QWidget*, const QString&, const QString&, const QString&, QString*, QFileDialog::Options) override
    {
        return m_files.value(0);
    }
    QString getSaveFileName(
        QWidget*, const QString&, const QString&, const QString&, QString*, QFileDialog::Options) override
    {
        return {};
    }
    QString getExistingDirectory(QWidget*, const QString&, const QString&, QFileDialog::Options) override { return {}; }

private:
    QStringList m_files;
};

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

class ProjectManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString& relative = QString()) const
    {
        return relative.isEmpty() ? m_dir.path() : m_dir.path() + QLatin1Char('/') + relative;
    }
    ioPath results() const { return ioPath(m_dir.path().toStdString()); }

    // Makes a project and writes two recordings of 3 and 5 bytes into it.
    std::shared_ptr<IProject> recordedProject(ProjectManager& manager)
    {
        manager.CreateProject(results());
        auto project = manager.GetCurrentProject();
        EXPECT_TRUE(project);
        if (!project)
            return project;
        write(QString::fromStdString(project->GetOutputPath(IProject::VideoOutput, "primary").string()), "abc");
        write(QString::fromStdString(project->GetOutputPath(IProject::VideoOutput, "pip").string()), "defgh");
        return project;
    }

    QTemporaryDir m_dir;
};

TEST_F(ProjectManagerTest, SameNameTwiceIsRefusedWithThePath)
{
    ProjectManager manager([] { return std::string("Take"); });
    manager.CreateProject(results());
    const auto first = manager.GetCurrentProject();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetPath().string(), path("Take.vtwproj").toStdString());

    try {
        manager.CreateProject(results());
        FAIL() << "no exception";
    } catch (const IProject::ProjectAlreadyExistsException& e) {
        EXPECT_EQ(e.GetPath().string(), path("Take.vtwproj").toStdString());
    }
    // The refused attempt leaves the first project current.
    EXPECT_EQ(manager.GetCurrentProject(), first);
}

TEST_F(ProjectManagerTest, FoldersThatCannotBeMadeOrWrittenAreRefused)
{
    ProjectManager manager([] { return std::string("Take"); });

    // The results "folder" is a file: no folder can be made below it.
    write(path("plain"), "x");
    EXPECT_THROW(
        manager.CreateProject(ioPath(path("plain").toStdString())), IProject::CanNotCreateDirForProjectException);
    EXPECT_FALSE(manager.GetCurrentProject());
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";

    // A results folder that takes no new entries.
    ASSERT_TRUE(QDir().mkpath(path("locked")));
    ASSERT_TRUE(QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_THROW(
        manager.CreateProject(ioPath(path("locked").toStdString())), IProject::CanNotCreateDirForProjectException);
    QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    EXPECT_FALSE(manager.GetCurrentProject());
}

TEST_F(ProjectManagerTest, TheEditorTakesANewProjectAsItsRecordings)
{
    ProjectManager manager([] { return std::string("Take"); });
    const auto project = recordedProject(manager);
    ASSERT_TRUE(project);
    write(path("Take.vtwproj/notes.txt"), "mine");
    EXPECT_EQ(project->GetSize(), 8);
    EXPECT_TRUE(manager.IsVideoProject(project->GetPath()));

    Gui::StandardDialogs::setBackend(std::make_shared<ChosenFiles>(
        QStringList {QString::fromStdString(project->GetPath().string()), "/a/clip.mp4"}));
    const QStringList files = Filesystem::openFilesForGroups({Conf::FileFormats::GROUP_ALL_VIDEO}, "c", "/", QString());
    Gui::StandardDialogs::setBackend(nullptr);
    EXPECT_EQ(files, (QStringList {"/a/clip.mp4", path("Take.vtwproj/pip.vrec"), path("Take.vtwproj/primary.vrec")}));
}

TEST_F(ProjectManagerTest, RemoveTakesOnlyTheProjectsOwnRecordings)
{
    ProjectManager manager([] { return std::string("Take"); });
    const auto project = recordedProject(manager);
    ASSERT_TRUE(project);
    // A recording that is a link to a file outside: the link goes, the file stays.
    write(path("outside.vrec"), "keep me");
    ASSERT_TRUE(QFile::link(path("outside.vrec"), path("Take.vtwproj/linked.vrec")));

    struct Case
    {
        const char* name;
        bool userFileInside;
        bool folderGone;
    };
    const Case cases[] = {
        {"with a file of the user's inside", true, false},
        {"nothing else inside", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.userFileInside)
            write(path("Take.vtwproj/notes.txt"), "mine");
        else
            QFile::remove(path("Take.vtwproj/notes.txt"));
        project->Remove(true);
        EXPECT_FALSE(QFileInfo::exists(path("Take.vtwproj/primary.vrec")));
        EXPECT_FALSE(QFileInfo(path("Take.vtwproj/linked.vrec")).isSymLink());
        EXPECT_EQ(QFileInfo::exists(path("Take.vtwproj")), !c.folderGone);
        EXPECT_EQ(QFileInfo::exists(path("Take.vtwproj/notes.txt")), c.userFileInside);
        QFile outside(path("outside.vrec"));
        ASSERT_TRUE(outside.open(QIODevice::ReadOnly));
        EXPECT_EQ(outside.readAll(), "keep me");
    }
}

TEST_F(ProjectManagerTest, ClosingForgetsAndOnRequestRemoves)
{
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove);
        ProjectManager manager([remove] { return remove ? std::string("Removed") : std::string("Kept"); });
        const auto project = recordedProject(manager);
        ASSERT_TRUE(project);
        const QString folder = QString::fromStdString(project->GetPath().string());
        manager.CloseCurrentProject(remove);
        EXPECT_FALSE(manager.GetCurrentProject());
        EXPECT_EQ(QFileInfo::exists(folder), !remove);
    }
}

TEST_F(ProjectManagerTest, OnlyProjectFoldersCountAsVideoProjects)
{
    ProjectManager manager;
    EXPECT_EQ(manager.GetVideoProjectExtensions(), std::vector<std::string> {".vtwproj"});
    ASSERT_TRUE(QDir().mkpath(path("real.vtwproj")));
    write(path("fake.vtwproj"), "x");
    EXPECT_TRUE(manager.IsVideoProject(ioPath(path("real.vtwproj").toStdString())));
    EXPECT_FALSE(manager.IsVideoProject(ioPath(path("fake.vtwproj").toStdString())));
    EXPECT_FALSE(manager.IsVideoProject(ioPath(path("missing.vtwproj").toStdString())));
    EXPECT_FALSE(manager.IsImageProject(ioPath(path("real.vtwproj").toStdString())));
}

} // namespace
