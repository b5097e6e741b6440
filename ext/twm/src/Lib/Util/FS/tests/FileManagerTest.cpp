#include "Util/FS/FileManager.h"
#include "Util/FS/PathTools.h"
#include "Util/FS/TemporaryHardLink.h"

#include <libTWInt/InstanceRegistry.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>

using namespace Vorlix;
using namespace Vorlix::Tarnwell;

namespace {

class Recorder : public IFileManagerObserver
{
public:
    Recorder(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name))
        , m_log(log)
    { }
    void OnFileExplored(const ioPath& path) override { m_log.push_back(m_name + " explored " + path.fileName()); }
    void OnFileMovedToTrash(const ioPath& path) override { m_log.push_back(m_name + " trashed " + path.fileName()); }
    void OnFileRemoved(const ioPath& path) override { m_log.push_back(m_name + " removed " + path.fileName()); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

void MakeFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("data");
}

} // namespace

TEST(FileManager, TellsObserversInOrderOnlyOfWhatItDid)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    setenv("XDG_DATA_HOME", dir.filePath("data").toUtf8().constData(), 1);
    MakeFile(dir.filePath("trash-me.mkv"));
    MakeFile(dir.filePath("remove-me.mkv"));

    std::vector<std::string> log;
    Recorder first("first", log);
    Recorder second("second", log);
    auto manager = std::make_unique<FileManager>();
    EXPECT_EQ(InstanceRegistry::Get<IFileManager>(), manager.get());
    manager->RegisterEventHandler(&first);
    manager->RegisterEventHandler(&second);
    manager->RegisterEventHandler(&first);
    manager->RegisterEventHandler(nullptr);

    EXPECT_FALSE(manager->ExploreFile(ioPath(dir.filePath("missing.mkv").toStdString())));
    EXPECT_FALSE(manager->Remove(ioPath(dir.filePath("missing.mkv").toStdString())));
    EXPECT_TRUE(log.empty());

    EXPECT_TRUE(manager->MoveToTrash(ioPath(dir.filePath("trash-me.mkv").toStdString())));
    EXPECT_TRUE(manager->Remove(ioPath(dir.filePath("remove-me.mkv").toStdString())));
    EXPECT_FALSE(QFile::exists(dir.filePath("trash-me.mkv")));
    EXPECT_FALSE(QFile::exists(dir.filePath("remove-me.mkv")));
    EXPECT_EQ(log, (std::vector<std::string> {"first trashed trash-me.mkv", "second trashed trash-me.mkv",
                       "first removed remove-me.mkv", "second removed remove-me.mkv"}));

    manager->UnregisterEventHandler(&first);
    MakeFile(dir.filePath("again.mkv"));
    log.clear();
    EXPECT_TRUE(manager->Remove(ioPath(dir.filePath("again.mkv").toStdString())));
    EXPECT_EQ(log, std::vector<std::string> {"second removed again.mkv"});

    const ioPath nested(dir.filePath("a/b/c").toStdString());
    EXPECT_FALSE(manager->Exists(nested));
    EXPECT_TRUE(manager->CreateDirectories(nested));
    EXPECT_TRUE(manager->Exists(nested));

    manager.reset();
    EXPECT_EQ(InstanceRegistry::Get<IFileManager>(), nullptr);
}

TEST(TemporaryHardLink, LinksInAPrivateFolderThatGoesWithTheObject)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string target = dir.filePath("Recording 1.mkv").toStdString();
    MakeFile(QString::fromStdString(target));

    std::string linked;
    QString folder;
    {
        TemporaryHardLink link(target);
        linked = link.GetLinkedFilePath();
        ASSERT_FALSE(linked.empty());
        const QFileInfo info(QString::fromStdString(linked));
        EXPECT_TRUE(info.isSymLink());
        EXPECT_EQ(info.symLinkTarget(), QString::fromStdString(target));
        folder = info.absolutePath();
        EXPECT_EQ(QFileInfo(folder).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        struct stat status {};
        ASSERT_EQ(stat(folder.toUtf8().constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u);
        EXPECT_EQ(link.GetOriginalFilePath(), target);
        EXPECT_EQ(link.GetExistFilePath(), target);

        // Reset moves the link to the new target and drops the old one.
        const std::string other = dir.filePath("Recording 2.mkv").toStdString();
        MakeFile(QString::fromStdString(other));
        link.Reset(other);
        EXPECT_FALSE(QFileInfo(QString::fromStdString(linked)).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(folder));
        linked = link.GetLinkedFilePath();
        folder = QFileInfo(QString::fromStdString(linked)).absolutePath();
        EXPECT_TRUE(TemporaryHardLink::exists(linked));
    }
    EXPECT_FALSE(QFileInfo(QString::fromStdString(linked)).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(folder));

    TemporaryHardLink empty("");
    EXPECT_EQ(empty.GetLinkedFilePath(), "");
    EXPECT_EQ(empty.GetExistFilePath(), "");
}

TEST(GetNextAvaliableIndex, CountsPastTheLargestWholeNameMatch)
{
    struct Case
    {
        std::vector<QString> names;
        std::string next;
    };
    const std::vector<Case> cases = {
        {{}, "1"},
        {{"notes.txt", "Recording .mkv"}, "1"},
        {{"Recording 1.mkv", "Recording 7.mkv", "Recording 10.mkv"}, "11"},
        {{"Recording 010.mkv", "Recording 9.mkv"}, "11"},
        {{"Recording 3.mkv", "Recording 99.mkv.part", "Old Recording 50.mkv"}, "4"},
        {{"Recording 9999999999999999999999999999999999999999.mkv"}, "10000000000000000000000000000000000000000"},
        {{"Recording 1234567890123456789012345678901234567890.mkv"}, "1234567890123456789012345678901234567891"},
    };
    const std::regex pattern("Recording (\\d*)\\.mkv");
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const QString& name : c.names)
            MakeFile(dir.filePath(name));
        EXPECT_EQ(GetNextAvaliableIndex(ioPath(dir.path().toStdString()), pattern), c.next) << c.next;
    }

    QTemporaryDir dir;
    MakeFile(dir.filePath("Recording x.mkv"));
    EXPECT_THROW(GetNextAvaliableIndex(ioPath(dir.path().toStdString()), std::regex("Recording (.*)\\.mkv")),
        std::invalid_argument);
}

TEST(CheckPathAndAnnoyUserIfInvalid, ShowsTheReasonAndTheFolderAsPlainText)
{
    EXPECT_TRUE(CheckPathAndAnnoyUserIfInvalid("/home/me/Videos", nullptr));

    QString shownText;
    Qt::TextFormat shownFormat = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        shownFormat = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    const QString folder = "/home/me/<b>bold</b>?";
    EXPECT_FALSE(CheckPathAndAnnoyUserIfInvalid(folder, nullptr));
    EXPECT_EQ(shownText, "Unsupported symbols: " + folder);
    EXPECT_EQ(shownFormat, Qt::PlainText);
}
