#include <testsupport/ProgramSession.h>
#include <testsupport/ScopedEnvironment.h>
#include <testsupport/TempDir.h>
#include <testsupport/TestMedia.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace Klipwerk::Test;

class TestSupport : public TempDir
{
};

TEST_F(TestSupport, TempDirIsFreshAndWritable)
{
    QFile file(filePath("a.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write("x"), 1);
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST(TestMediaTest, GeneratesAndCachesFiles)
{
    VideoSpec spec;
    spec.durationSec = 0.4;
    const QString first = TestMedia::video(spec);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_GT(QFileInfo(first).size(), 0);
    EXPECT_EQ(TestMedia::video(spec), first);

    spec.size = QSize(160, 120);
    EXPECT_NE(TestMedia::video(spec), first);

    AudioSpec audio;
    audio.durationSec = 0.5;
    const QString wav = TestMedia::audio(audio);
    ASSERT_FALSE(wav.isEmpty());
    // 0.5 s of 44.1 kHz stereo 16-bit is 88200 bytes of samples plus the header.
    EXPECT_GE(QFileInfo(wav).size(), 88200);

    const QString png = TestMedia::still();
    QPixmap pixmap(png);
    EXPECT_EQ(pixmap.size(), QSize(640, 480));
}

// Other processes read the cache while it is written: a file is replaced whole, never rewritten in place.
TEST_F(TestSupport, AtomicWritesReplaceWholeFilesAndDerivedFilesAreMadeOnce)
{
    const QString target = filePath("shared.bin");
    ASSERT_TRUE(writeFileAtomically(target, "first"));
    QFile earlier(target);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    ASSERT_TRUE(writeFileAtomically(target, "second, longer"));
    EXPECT_EQ(earlier.readAll(), QByteArray("first"));
    QFile later(target);
    ASSERT_TRUE(later.open(QIODevice::ReadOnly));
    EXPECT_EQ(later.readAll(), QByteArray("second, longer"));
    EXPECT_EQ(QDir(path()).entryList(QDir::Files), QStringList {"shared.bin"});

    const QString name = QString("derived-%1.bin").arg(QCoreApplication::applicationPid());
    QFile::remove(QDir(TestMedia::cacheDir()).filePath(name));
    int made = 0;
    auto make = [&]() -> std::optional<QByteArray> {
        ++made;
        return QByteArray("derived");
    };
    const QString derived = TestMedia::derive(name, make);
    ASSERT_FALSE(derived.isEmpty());
    EXPECT_EQ(TestMedia::derive(name, make), derived);
    EXPECT_EQ(made, 1);
    QFile file(derived);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("derived"));
    QFile::remove(derived);

    EXPECT_TRUE(TestMedia::derive("failed-" + name, [] { return std::optional<QByteArray>(); }).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(TestMedia::cacheDir()).filePath("failed-" + name)));
}

// Copies of one test grab under the same names (two runs of one build at once): each copy gets the
// picture of its own screen, and only whole pictures are left under the shared name.
TEST(ProgramSessionTest, GrabsUnderOneNameAtOnceEachGetTheirOwnScreen)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is needed";
    ProgramSession wide(QSize(320, 200));
    ProgramSession tall(QSize(200, 320));
    ASSERT_TRUE(wide.isReady()) << wide.error().toStdString();
    ASSERT_TRUE(tall.isReady()) << tall.error().toStdString();
    std::atomic<int> wrong {0};
    auto grabs = [&wrong](ProgramSession const& session, QSize size) {
        for (int i = 0; i < 25; ++i) {
            if (session.grab(QStringLiteral("shared")).size() != size)
                ++wrong;
        }
    };
    std::thread first(grabs, std::cref(wide), QSize(320, 200));
    std::thread second(grabs, std::cref(tall), QSize(200, 320));
    first.join();
    second.join();
    EXPECT_EQ(wrong, 0);
    QDir const folder(ProgramSession::artefactsFolder());
    QString const name = QStringLiteral("ProgramSessionTest-GrabsUnderOneNameAtOnceEachGetTheirOwnScreen-shared");
    QImage const saved(folder.filePath(name + QStringLiteral(".png")));
    EXPECT_TRUE(saved.size() == QSize(320, 200) || saved.size() == QSize(200, 320));
    EXPECT_TRUE(folder.entryList({name + QStringLiteral("*.part.png")}).isEmpty());
}

// The user's own data, cache and state folders, when the test itself was given them, are never its programs':
// two sessions at once (and the user) would meet in them, in the editor's record of running sessions, say.
TEST(ProgramSessionTest, ItsProgramsKeepTheirDataCacheAndStateInTheSession)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is needed";
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    ScopedEnvironment data("XDG_DATA_HOME", outside.filePath(QStringLiteral("data")));
    ScopedEnvironment cache("XDG_CACHE_HOME", outside.filePath(QStringLiteral("cache")));
    ScopedEnvironment state("XDG_STATE_HOME", outside.filePath(QStringLiteral("state")));
    ProgramSession session(QSize(320, 200));
    ASSERT_TRUE(session.isReady()) << session.error().toStdString();
    QStringList const folders = session
                                    .run(QStringLiteral("sh"),
                                        {QStringLiteral("-c"),
                                            QStringLiteral("echo \"${XDG_DATA_HOME:-$HOME/.local/share}\"; "
                                                           "echo \"${XDG_CACHE_HOME:-$HOME/.cache}\"; "
                                                           "echo \"${XDG_STATE_HOME:-$HOME/.local/state}\"")})
                                    .split(QLatin1Char('\n'));
    ASSERT_EQ(folders.size(), 3);
    for (QString const& folder : folders)
        EXPECT_TRUE(folder.startsWith(session.root() + QLatin1Char('/'))) << folder.toStdString();
}

// A command run by kw-own-display (as every GL test case is) finds an X server of its own: a live one
// that no other command at the same time shares, and not the display it was started from.
TEST(OwnDisplayTest, CommandsRunAtOnceEachGetAServerOfTheirOwn)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    QString const script = QStringLiteral("echo $DISPLAY; xdotool getdisplaygeometry");
    std::vector<std::unique_ptr<QProcess>> commands;
    for (int i = 0; i < 4; ++i) {
        commands.push_back(std::make_unique<QProcess>());
        commands.back()->start(QStringLiteral(KW_OWN_DISPLAY), {QStringLiteral("sh"), QStringLiteral("-c"), script});
    }
    QStringList displays;
    for (auto& command : commands) {
        ASSERT_TRUE(command->waitForFinished(60000));
        EXPECT_EQ(command->exitCode(), 0);
        QStringList const lines = QString::fromLocal8Bit(command->readAllStandardOutput()).split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[1], QStringLiteral("1280 800")) << "a live server";
        displays << lines[0];
    }
    displays.removeDuplicates();
    EXPECT_EQ(displays.size(), 4) << displays.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(displays.contains(qEnvironmentVariable("DISPLAY")));
}
