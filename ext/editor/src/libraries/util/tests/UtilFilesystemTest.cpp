#include "UtilTestSupport.h"

#include <Filesystem.h>
#include <Settings.h>

#include <formatconf/FileFormats.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

using Klipwerk::Test::BoxAnswerer;
using Klipwerk::Test::UtilFixture;
using Vorlix::Conf::FileFormats;

namespace {

class UtilFilesystemTest : public UtilFixture
{
};

TEST_F(UtilFilesystemTest, GroupPatternsLeaveDvdFilesOut)
{
    const QStringList video = Filesystem::videoExtensions();
    EXPECT_TRUE(video.contains("*.mp4"));
    // vob is a video container and a DVD file: it is offered nowhere.
    EXPECT_FALSE(video.contains("*.vob"));
    EXPECT_EQ(Filesystem::supportedClipFileExtensions(),
        Filesystem::videoExtensions() + Filesystem::pictureExtensions() + Filesystem::musicExtensions());

    const QString audioFilter = Filesystem::Details::getGroupExtFilter(FileFormats::GROUP_ALL_AUDIO);
    EXPECT_EQ(audioFilter, "Audio Files (*.mp3;*.wav;*.m4a;...) (" + Filesystem::musicExtensions().join(' ') + ")");
    EXPECT_EQ(
        Filesystem::Details::getExtFilterForDialog({FileFormats::GROUP_ALL_AUDIO}), audioFilter + ";;All Files (*.*)");

    QStringList files {"/a/clip.mp4", "/a/MOVIE.VOB", "/a/menu.ifo", "/a/song.mp3"};
    EXPECT_EQ(Filesystem::Details::filterFilesFromDVD(files), (QStringList {"/a/MOVIE.VOB", "/a/menu.ifo"}));
    EXPECT_EQ(files, (QStringList {"/a/clip.mp4", "/a/song.mp3"}));
}

TEST_F(UtilFilesystemTest, OpenFilesKindsRememberTheirOwnFolders)
{
    struct Case
    {
        int kinds;
        QString caption;
        std::string key;
        QString defaultFolder; // relative to home
        const char* hint; // nullptr: no "Media Files" filter
    };
    const Case cases[] = {
        {1, "Open Video Files", "lastAddVideoPath", "Filme", nullptr},
        {2, "Open Audio Files", "lastAddAudioPath", "Musik", nullptr},
        {4, "Open Image Files", "lastAddImagePath", "Bilder", nullptr},
        {3, "Open Media Files", "lastAddMediaPath", "Filme", " (*.mp4;*.avi;*.mp3;...)"},
        {5, "Open Media Files", "lastAddMediaPath", "Filme", " (*.mp4;*.avi;*.jpeg;...)"},
        {6, "Open Media Files", "lastAddMediaPath", "Filme", " (*.jpeg;*.png;*.mp3;...)"},
        {7, "Open Media Files", "lastAddMediaPath", "Filme", " (*.mp4;*.jpeg;*.mp3;...)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        appStore->Remove("lastAddMediaPath");
        const QString chosenFolder = path() + QStringLiteral("/chosen%1").arg(c.kinds);
        dialogs->calls.clear();
        dialogs->answers = {{chosenFolder + "/one.mp4", chosenFolder + "/two.mp4"}};
        EXPECT_EQ(Filesystem::openFiles(c.kinds).size(), 2);
        ASSERT_EQ(dialogs->calls.size(), 1u);
        const auto& call = dialogs->calls.front();
        EXPECT_EQ(call.kind, "open files");
        EXPECT_EQ(call.caption, c.caption);
        EXPECT_EQ(call.dir, home() + "/" + c.defaultFolder);
        EXPECT_EQ(call.options, QFileDialog::HideNameFilterDetails);
        EXPECT_EQ(call.filter.startsWith("Media Files"), c.hint != nullptr);
        if (c.hint) {
            EXPECT_TRUE(call.filter.startsWith(QStringLiteral("Media Files") + c.hint + "(*."))
                << call.filter.toStdString();
        }
        EXPECT_EQ(call.filter.contains("*.vtwproj"), c.kinds == 7);
        EXPECT_TRUE(call.filter.endsWith(";;All Files (*.*)"));
        // The folder of the first chosen file is remembered under the kind's own key, and used next time.
        EXPECT_EQ(QString::fromStdString(appStore->GetString(c.key, "")), chosenFolder);
        dialogs->answers = {{}};
        Filesystem::openFiles(c.kinds);
        EXPECT_EQ(dialogs->calls.back().dir, chosenFolder);
    }
}

TEST_F(UtilFilesystemTest, ChosenFilesDropDvdFilesAndExpandCaptureProjects)
{
    const QString project = path() + "/take.vtwproj";
    for (const char* name : {"1.vrec", "2.vrec", "3.vrec", "notes.txt"})
        touch(QStringLiteral("take.vtwproj/") + name);
    const QString evil = "/media/<b>menu</b>.vob";
    dialogs->answers = {{"/a/first.mp4", project, "/a/second.mp4", evil, "/a/third.png"}};

    QString warning;
    BoxAnswerer answerer([&](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), "Failed to open files");
        warning = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    const QStringList files = Filesystem::openFilesForGroups({FileFormats::GROUP_ALL_VIDEO}, "c", "/", QString());

    // The refused file is named in the warning, escaped so that it cannot bring markup of its own.
    EXPECT_EQ(warning, "Cannot open files: /media/&lt;b&gt;menu&lt;/b&gt;.vob");
    // The capture project went to the end by a swap with the last other entry, then became its recordings.
    EXPECT_EQ(files,
        (QStringList {"/a/first.mp4", "/a/third.png", "/a/second.mp4", project + "/1.vrec", project + "/2.vrec",
            project + "/3.vrec"}));
}

TEST_F(UtilFilesystemTest, FoldersAreScannedWithoutFollowingLinks)
{
    touch("scan/a.mp4");
    touch("scan/b.txt");
    touch("scan/sub/c.JPG");
    touch("scan/sub/deeper/d.mp3");
    touch("outside/e.mp4");
    ASSERT_TRUE(QFile::link(path() + "/outside", path() + "/scan/link"));

    QStringList found = Filesystem::parseDirectory(path() + "/scan");
    found.sort();
    EXPECT_EQ(
        found, (QStringList {path() + "/scan/a.mp4", path() + "/scan/sub/c.JPG", path() + "/scan/sub/deeper/d.mp3"}));

    dialogs->answers = {{path() + "/scan"}};
    EXPECT_EQ(Filesystem::openDirectory().size(), 3);
    EXPECT_EQ(dialogs->calls.back().caption, "Open Folder");
    EXPECT_EQ(dialogs->calls.back().dir, home() + "/Filme");
    EXPECT_EQ(Settings::lastAddDirectoryPath(), path());

    dialogs->answers = {{path() + "/scan/"}};
    EXPECT_EQ(Filesystem::openDirectoryAllImages(), QStringList {path() + "/scan/sub/c.JPG"});
    EXPECT_EQ(dialogs->calls.back().dir, home() + "/Bilder");
    EXPECT_EQ(Settings::lastAddImageDirectoryPath(), path() + "/scan");

    dialogs->answers = {};
    EXPECT_TRUE(Filesystem::openDirectory().isEmpty());
}

TEST_F(UtilFilesystemTest, ProjectDialogsUseTheProjectFolderAndFilters)
{
    setCustomization({{"ProjectFileExtension", "klwp,old"}});
    const QString projects = home() + "/Filme/Vorlix Klipwerk/Projects";

    dialogs->answers = {{projects + "/x/../film.klwp "}};
    EXPECT_EQ(Filesystem::openProject(QString()), projects + "/film.klwp");
    EXPECT_TRUE(QFileInfo(projects).isDir()) << "the project folder is made when missing";
    EXPECT_EQ(dialogs->calls.back().caption, "Open Project");
    EXPECT_EQ(dialogs->calls.back().filter, "Project files (*.klwp *.old)");
    EXPECT_EQ(dialogs->calls.back().selectedFilter, "Project files (*.klwp *.old)");

    dialogs->answers = {{"/chosen/name.klwp"}};
    EXPECT_EQ(Filesystem::saveProject(QString()), "/chosen/name.klwp");
    EXPECT_EQ(dialogs->calls.back().caption, "Save Project");
    EXPECT_EQ(dialogs->calls.back().dir, projects + "/New Project.klwp");
    EXPECT_EQ(dialogs->calls.back().filter, "Project files (*.klwp)");
}

TEST_F(UtilFilesystemTest, ClosestPathAndPathChecks)
{
    QDir().mkpath(path() + "/a/b");
    QDir().mkpath(path() + "/c/b");
    EXPECT_EQ(Filesystem::closestPath(path() + "/a/missing/b"), path() + "/a");
    EXPECT_EQ(Filesystem::closestPath(path() + "/a/b/"), path() + "/a/b");
    EXPECT_TRUE(Filesystem::closestPath(QString()).isNull());

    dialogs->answers = {{path() + "/a/b"}};
    EXPECT_EQ(Filesystem::browseDirectory(path() + "/a/b/none/deeper"), path() + "/a/b");
    EXPECT_EQ(dialogs->calls.back().dir, path() + "/a/b");
    EXPECT_EQ(dialogs->calls.back().caption, "Select Folder");

    struct Case
    {
        const char* path;
        bool valid;
    };
    for (const Case& c : {Case {"/films/ok name", true}, Case {"", true}, Case {"/films/what?/x", false},
             Case {"/films/a|b", false}, Case {"/films/<b>", false}, Case {"C:/films", true}, Case {"C:/C:", false}}) {
        QString error;
        EXPECT_EQ(Filesystem::isPathValid(c.path, &error), c.valid) << c.path;
        EXPECT_EQ(error, c.valid ? QString() : QString("Unsupported symbols")) << c.path;
    }
    EXPECT_FALSE(Filesystem::isPathValid("/films/what?", nullptr));
}

TEST_F(UtilFilesystemTest, RecentProjectsAndOutputFolders)
{
    setCustomization({{"ProjectFileExtension", "klwp"}});
    const QString kept = touch("p/kept.klwp");
    const QString gone = touch("p/gone.klwp");
    const QString other = touch("p/other.txt");
    const QString upper = touch("p/upper.KLWP");
    Filesystem::saveRecentProjects({gone, kept + " ", other, upper});
    EXPECT_FALSE(Settings::recentProjects().empty());
    QFile::remove(gone);
    // Only existing files with a project extension, compared exactly.
    EXPECT_EQ(Filesystem::recentProjects(), QStringList {kept});

    Filesystem::saveLastUsedOutputDirectories({"/out/b/../a", "/out/ä ö", ""});
    EXPECT_EQ(Filesystem::lastUsedOutputDirectories(), (QStringList {"/out/a", QString::fromUtf8("/out/ä ö"), ""}));

    EXPECT_TRUE(Filesystem::Details::deserialize("").isEmpty());
    EXPECT_TRUE(Filesystem::Details::deserialize("not a tree").isEmpty());
    // A broken entry ends the reading; what came before it stays, entries of other types are skipped.
    EXPECT_EQ(
        Filesystem::Details::deserialize(
            R"({"name":"recent","children":[{"value":"a"},{"value":3},{"value":"b"},{"value":[1]},{"value":"c"}]})"),
        (QStringList {"a", "b"}));
    const std::string text = Filesystem::Details::serialize({"x", "y", "x"}, "recent");
    EXPECT_EQ(Filesystem::Details::deserialize(text), (QStringList {"x", "y", "x"}));
}

TEST_F(UtilFilesystemTest, ShowFileHandsThePathOverAsOneArgument)
{
    // A stand-in for the desktop bus client records the arguments it gets.
    const QString bin = path() + "/bin";
    QDir().mkpath(bin);
    const QString record = path() + "/args.txt";
    QFile script(bin + "/dbus-send");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n").arg(record).toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);

    const QString file = touch("odd dir/clip $(touch pwned); `touch pwned2`.mp4");
    const QByteArray savedPath = qgetenv("PATH");
    const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("PATH", bin.toUtf8() + ":" + savedPath);
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    Filesystem::showFile(file);
    qputenv("PATH", savedPath);
    qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);

    QFile args(record);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains("array:string:" + QString::fromUtf8(QUrl::fromLocalFile(file).toEncoded())))
        << lines.join(" | ").toStdString();
    EXPECT_FALSE(QFile::exists(path() + "/pwned"));
    EXPECT_FALSE(QFile::exists(path() + "/odd dir/pwned"));
    EXPECT_FALSE(QFile::exists("pwned2"));
}

} // namespace
