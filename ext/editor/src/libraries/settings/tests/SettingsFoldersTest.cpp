#include "SettingsFixture.h"

#include <GeneratedFile.h>
#include <Settings.h>

#include <glswitch/OpenglSwitchHelper.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <thread>

using Klipwerk::Test::SettingsFixture;

namespace {

class SettingsGeneratedNamesTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        folder = path() + QStringLiteral("/target");
        QDir().mkpath(folder);
        Settings::setAudioRecordPath(folder);
        Settings::setExportPath(folder);
        Settings::setStabilizedFilePath(folder);
    }

    void touch(const QString& name)
    {
        QFile file(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QString nameOf(const QString& fullPath) const
    {
        EXPECT_EQ(QFileInfo(fullPath).absolutePath(), folder);
        return QFileInfo(fullPath).fileName();
    }

    QString folder;
};

TEST_F(SettingsGeneratedNamesTest, RecordingsAreNumberedAfterTheHighestNumber)
{
    const QRegularExpression first(QStringLiteral("^Rec-1-\\d{4}\\.\\d{2}\\.\\d{2}-\\d{2}\\.\\d{2}\\.\\d{2}\\.wav$"));
    EXPECT_TRUE(first.match(nameOf(Settings::generateAudioRecordFilePath())).hasMatch());

    touch("Rec-1-2020.01.01-10.00.00.wav");
    touch("Rec-7-2020.01.02-10.00.00.wav");
    // Past the 32-bit range the number counts as 0; other names do not count at all.
    touch("Rec-99999999999-2020.01.03-10.00.00.wav");
    touch("Rec-50-nodate.wav");
    touch("Record-90-a-b.wav");
    EXPECT_TRUE(nameOf(Settings::generateAudioRecordFilePath()).startsWith("Rec-8-"));

    // The container in lower case is the extension.
    Settings::setAudioRecordFormat("FLAC");
    EXPECT_TRUE(nameOf(Settings::generateAudioRecordFilePath()).endsWith(".flac"));
}

TEST_F(SettingsGeneratedNamesTest, FreezeFramesUseTheCompleteBaseName)
{
    EXPECT_EQ(nameOf(Settings::generateFreezedFilePath("/clips/clip.mov")), "clip (1).png");
    touch("clip (1).png");
    touch("clip (3).png");
    touch("clip2 (9).png");
    touch("clip (8).jpg");
    EXPECT_EQ(nameOf(Settings::generateFreezedFilePath("/clips/clip.mov")), "clip (4).png");
    // No reservation: the same call gives the same name until a file appears.
    EXPECT_EQ(nameOf(Settings::generateFreezedFilePath("/clips/clip.mov")), "clip (4).png");

    EXPECT_EQ(nameOf(Settings::generateFreezedFilePath("/clips/my.clip.mov")), "my.clip (1).png");

    // The format setting is the extension, case unchanged; the listing ignores case but the number is
    // read case-sensitively, so clip (8).jpg does not count for JPG.
    Settings::setfreezedFileFormat("JPG");
    EXPECT_EQ(nameOf(Settings::generateFreezedFilePath("/clips/clip.mov")), "clip (1).JPG");
    touch("clip (5).JPG");
    EXPECT_EQ(nameOf(Settings::generateFreezedFilePath("/clips/clip.mov")), "clip (6).JPG");
}

TEST_F(SettingsGeneratedNamesTest, StabilizedCopiesUseTheNameUpToTheFirstDot)
{
    EXPECT_EQ(nameOf(Settings::generateStabilizedFilePath("/clips/video.mp4", "mkv")), "video-1.mkv");
    touch("video-1.mp4");
    touch("video-2.mov");
    touch("videos-9.mp4");
    touch("video-x.mp4");
    EXPECT_EQ(nameOf(Settings::generateStabilizedFilePath("/clips/video.mp4", "mkv")), "video-3.mkv");
    EXPECT_EQ(nameOf(Settings::generateStabilizedFilePath("/clips/my.clip.mov", "mp4")), "my-1.mp4");
}

TEST_F(SettingsGeneratedNamesTest, SpecialCharactersInNamesAreTakenLiterally)
{
    const QString source = QStringLiteral("/clips/a (1) [x] 50%1*?.mov");
    const QString freeze = nameOf(Settings::generateFreezedFilePath(source));
    EXPECT_EQ(freeze, "a (1) [x] 50%1*? (1).png");
    touch(freeze);
    EXPECT_EQ(nameOf(Settings::generateFreezedFilePath(source)), "a (1) [x] 50%1*? (2).png");

    const QString stabilized = nameOf(Settings::generateStabilizedFilePath(source, "mp4"));
    EXPECT_EQ(stabilized, "a (1) [x] 50%1*?-1.mp4");
    touch(stabilized);
    EXPECT_EQ(nameOf(Settings::generateStabilizedFilePath(source, "mp4")), "a (1) [x] 50%1*?-2.mp4");
}

TEST_F(SettingsGeneratedNamesTest, MissingFolderStartsAtOneAndIsNotCreated)
{
    const QString missing = path() + QStringLiteral("/missing");
    Settings::setStabilizedFilePath(missing);
    EXPECT_EQ(Settings::generateStabilizedFilePath("/clips/video.mp4", "mp4"), missing + "/video-1.mp4");
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(SettingsGeneratedNamesTest, ExclusiveCreationAsksTheGeneratorAgainOnAClash)
{
    auto generate = [] { return Settings::generateStabilizedFilePath("/clips/video.mp4", "mp4"); };
    const QString first = GeneratedFile::createExclusively(generate);
    const QString second = GeneratedFile::createExclusively(generate);
    EXPECT_EQ(nameOf(first), "video-1.mp4");
    EXPECT_EQ(nameOf(second), "video-2.mp4");

    // A generator that keeps handing out an existing name is asked again, then given up on.
    int calls = 0;
    const QString taken = first;
    QString error;
    EXPECT_TRUE(GeneratedFile::createExclusively(
        [&] {
            ++calls;
            return taken;
        },
        5, &error)
                    .isEmpty());
    EXPECT_EQ(calls, 5);
    EXPECT_FALSE(error.isEmpty());

    // The folder of the name is made when missing.
    const QString deep = path() + QStringLiteral("/new/folder/file.wav");
    EXPECT_EQ(GeneratedFile::createExclusively([&] { return deep; }), deep);
    EXPECT_TRUE(QFileInfo::exists(deep));
}

TEST_F(SettingsGeneratedNamesTest, ConcurrentWritersGetFilesOfTheirOwn)
{
    // Two stabilization tasks of sources with the same base name prepare their outputs at once.
    constexpr int kWriters = 8;
    std::vector<QString> results(kWriters);
    std::vector<std::thread> threads;
    for (int i = 0; i < kWriters; ++i) {
        threads.emplace_back([i, &results] {
            results[i] = GeneratedFile::createExclusively(
                [i] { return Settings::generateStabilizedFilePath(QStringLiteral("/src%1/video.mp4").arg(i), "mp4"); });
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    QSet<QString> distinct;
    for (const QString& result : results) {
        EXPECT_FALSE(result.isEmpty());
        distinct.insert(result);
    }
    EXPECT_EQ(distinct.size(), kWriters);
}

using SettingsPathsTest = SettingsFixture;

TEST_F(SettingsPathsTest, ProjectExtensionsAndFilters)
{
    struct Case
    {
        const char* extensions;
        QStringList list;
        QString extension;
        QString saveFilter;
        QString openFilter;
    };
    const Case cases[] = {
        {"klwp", {"klwp"}, "klwp", "*.klwp", "*.klwp"},
        {"klwp,,x", {"klwp", "x"}, "klwp", "*.klwp", "*.klwp *.x"},
        {"", {}, "", "*.", "*."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extensions);
        setCustomization({{"ProjectFileExtension", c.extensions}});
        EXPECT_EQ(Settings::supportedProjectFileExtensions(), c.list);
        EXPECT_EQ(Settings::projectFileExtension(), c.extension);
        EXPECT_EQ(Settings::projectFileSaveFilter(), c.saveFilter);
        EXPECT_EQ(Settings::projectFileOpenFilter(), c.openFilter);
    }
    EXPECT_EQ(Settings::projectNameDefault(), "New Project");
}

TEST_F(SettingsPathsTest, ResourceAndSharedDataPaths)
{
    const QString res = path() + QStringLiteral("/res");
    EXPECT_EQ(QString::fromStdString(Settings::presetFilePath()), res + "/Presets-utf8-klipwerk.json");
    EXPECT_EQ(QString::fromStdString(Settings::transitionPreviewImageBPath()),
        res + "/resources/samples/transitionPreview2.png");
    EXPECT_EQ(
        QString::fromStdString(Settings::audioPreviewImagePath()), res + "/resources/samples/audioPlayerPreview.png");
    EXPECT_EQ(Settings::stockCalloutsSvgPath(), res + "/resources/samples/stock/callouts/");
    EXPECT_EQ(Settings::flyingObjectsPath(), res + "/resources/samples/stock/flyingObjects/");
    EXPECT_EQ(Settings::stockMusicPath(), "/Music Library/");

    const QString notifications = res + "/resources/samples/notifications/";
    EXPECT_EQ(Settings::notificationFile(Settings::NotificationFinish), notifications + "finish.wav");
    EXPECT_EQ(Settings::notificationFile(Settings::NotificationError), notifications + "error.wav");
    EXPECT_EQ(Settings::notificationFile(static_cast<Settings::Notifications>(7)), notifications);

    setCustomization({{"OrganizationName", "Vorlix"}, {"ApplicationName", "Klipwerk"}});
    EXPECT_EQ(Settings::userOverlaysPath(), path() + "/data/Vorlix/SharedData/Klipwerk/UserOverlays/");
    EXPECT_EQ(Settings::packageDeploymentPath(), path() + "/data/Vorlix/SharedData/Klipwerk/Packages/");

    EXPECT_EQ(Settings::contentPackageExtension(), "*.vpack");
    EXPECT_EQ(Settings::countDownImagePath(), ":/icons/Player/countdownPad.png");
    EXPECT_EQ(Settings::countFiguresDownFont().family(), "Verdana");
    EXPECT_EQ(Settings::countFiguresDownFont().pointSize(), 60);
}

TEST_F(SettingsPathsTest, OpenglSwitchOnlyWhenTheStateChanges)
{
    // Start as the software renderer, as a stored choice would make it.
    appStore->SetInt(Vorlix::App::OpenglSwitchHelper::settingKey, Vorlix::App::OpenglSwitchHelper::Software);
    Vorlix::App::OpenglSwitchHelper::applyAtStartup();
    ASSERT_TRUE(Settings::softwareOpengl());
    appStore->Remove(Vorlix::App::OpenglSwitchHelper::settingKey);

    Settings::setSoftwareOpengl(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(appStore->HasKey(Vorlix::App::OpenglSwitchHelper::settingKey)) << "nothing to switch";

    Settings::setSoftwareOpengl(false);
    EXPECT_FALSE(appStore->HasKey(Vorlix::App::OpenglSwitchHelper::settingKey)) << "the switch is deferred";
    QCoreApplication::processEvents();
    EXPECT_EQ(
        appStore->GetInt(Vorlix::App::OpenglSwitchHelper::settingKey, 0), Vorlix::App::OpenglSwitchHelper::Hardware);
    EXPECT_EQ(Vorlix::App::OpenglSwitchHelper::lastStatus(), 2);
}

} // namespace
