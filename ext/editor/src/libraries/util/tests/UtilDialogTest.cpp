#include "UtilTestSupport.h"

#include <Dialog.h>

#include "Media/File.h"

#include <libVQtMediaUi/FileInfoDialog.h>

#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using Klipwerk::Test::BoxAnswerer;
using Klipwerk::Test::UtilFixture;

namespace {

using UtilDialogTest = UtilFixture;

// Takes what the file-information dialog was given, and closes it, for every such dialog that opens while
// it lives.
class FileInfoCatcher
{
public:
    struct Shown
    {
        QString fileName;
        QString format;
        std::optional<Vorlix::Gui::FileInfoDialog::VideoInfo> video;
        std::optional<Vorlix::Gui::FileInfoDialog::AudioInfo> audio;
    };

    FileInfoCatcher()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<Vorlix::Gui::FileInfoDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->property("kwAnswered").toBool())
                return;
            dialog->setProperty("kwAnswered", QVariant(true));
            shown.push_back({dialog->fileName(), dialog->format(), dialog->videoInfo(), dialog->audioInfo()});
            dialog->reject();
        });
        m_timer.start();
    }

    std::vector<Shown> shown;

private:
    QTimer m_timer;
};

// A media file record with its tracks; the record does not own the tracks.
struct FileWithTracks
{
    explicit FileWithTracks(QString const& path)
        : pathText(path)
    {
        file.path = &pathText;
    }

    Media::File::Track::Video* addVideo()
    {
        videos.push_back(std::make_unique<Media::File::Track::Video>());
        videos.back()->file = &file;
        file.videoTracks.push_back(videos.back().get());
        return videos.back().get();
    }

    Media::File::Track::Audio* addAudio()
    {
        audios.push_back(std::make_unique<Media::File::Track::Audio>());
        audios.back()->file = &file;
        file.audioTracks.push_back(audios.back().get());
        return audios.back().get();
    }

    Types::String pathText;
    Media::File file;
    std::vector<std::unique_ptr<Media::File::Track::Video>> videos;
    std::vector<std::unique_ptr<Media::File::Track::Audio>> audios;
};

TEST_F(UtilDialogTest, AutotestAnswersAtOnceAndOpensNoWindow)
{
    Dialog::initialize(true);
    BoxAnswerer answerer([](QMessageBox* box) { box->reject(); });
    const int windowsBefore = QApplication::topLevelWidgets().size();

    bool save = true;
    EXPECT_TRUE(Dialog::alertModifiedProject(save));
    EXPECT_FALSE(save);
    EXPECT_TRUE(Dialog::alertOverwrite("/a/b.klwp"));
    EXPECT_FALSE(Dialog::alertRestoreSession());
    Dialog::showFileInfo(nullptr);
    Dialog::showWarning("t", "x");
    EXPECT_EQ(Dialog::alertMissingFile("a.mp4", "/gone"), Dialog::Skip);
    EXPECT_FALSE(Dialog::showHasFailedFiles(true, "x"));
    Dialog::showCriticalError(*qApp, "mailto:help@example.org");
    EXPECT_FALSE(Dialog::alertAction("t", "x", "Yes", "No"));

    EXPECT_EQ(answerer.count(), 0);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
}

TEST_F(UtilDialogTest, ModifiedProjectOffersSaveDontSaveAndCancel)
{
    struct Case
    {
        QMessageBox::StandardButton press;
        bool result;
        bool save;
    };
    for (const Case& c : {Case {QMessageBox::Save, true, true}, Case {QMessageBox::Discard, true, false},
             Case {QMessageBox::Cancel, false, false}}) {
        BoxAnswerer answerer([&](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), "Save project");
            EXPECT_EQ(box->text(), "Warning! Current project is not saved. Save project before operation?");
            EXPECT_EQ(box->property("alertLevel").toInt(), 2);
            EXPECT_EQ(box->button(QMessageBox::Discard)->text(), "Don't save");
            EXPECT_EQ(box->standardButtons(), QMessageBox::Save | QMessageBox::Cancel | QMessageBox::Discard);
            box->button(c.press)->click();
        });
        bool save = !c.save;
        EXPECT_EQ(Dialog::alertModifiedProject(save), c.result);
        EXPECT_EQ(save, c.save);
        EXPECT_EQ(answerer.count(), 1);
    }
}

TEST_F(UtilDialogTest, OverwriteAndRestoreQuestions)
{
    const QString path = "/films/<b>bold</b>.mp4";
    {
        BoxAnswerer answerer([&](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), "File exists");
            EXPECT_EQ(box->text(), "File \"" + path + "\" already exists. Overwrite it?");
            // A file name is shown as it is, never read as markup.
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            box->button(QMessageBox::Yes)->click();
        });
        EXPECT_TRUE(Dialog::alertOverwrite(path));
    }
    {
        BoxAnswerer answerer([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
        EXPECT_FALSE(Dialog::alertOverwrite(path));
    }
    {
        BoxAnswerer answerer([](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), "Recover editing session");
            EXPECT_EQ(box->text(), "Your last editing session ended unexpectedly. Do you want to restore it?");
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
            box->button(QMessageBox::No)->click();
        });
        EXPECT_FALSE(Dialog::alertRestoreSession());
    }
}

TEST_F(UtilDialogTest, MissingFileBoxHasBrowseSkipAbortAndNoCloseButton)
{
    struct Case
    {
        const char* press; // nullptr: closed without a button
        Dialog::MissingFileChoice choice;
    };
    for (const Case& c : {Case {"Browse", Dialog::Browse}, Case {"Skip", Dialog::Skip}, Case {"Abort", Dialog::Abort},
             Case {nullptr, Dialog::Skip}}) {
        BoxAnswerer answerer([&](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), "Can't open the file");
            EXPECT_EQ(box->text(),
                "Could not find the file <i>a</i>.mp4 at the specified location: /old/place. The "
                "file may have been moved or deleted. Click Browse to find the file at its new "
                "location.");
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(BoxAnswerer::buttonTexts(box).size(), 3);
            EXPECT_EQ(box->buttonRole(BoxAnswerer::buttonWithText(box, "Browse")), QMessageBox::AcceptRole);
            EXPECT_EQ(box->buttonRole(BoxAnswerer::buttonWithText(box, "Skip")), QMessageBox::RejectRole);
            EXPECT_EQ(box->buttonRole(BoxAnswerer::buttonWithText(box, "Abort")), QMessageBox::RejectRole);
            EXPECT_EQ(box->standardButtons(), QMessageBox::NoButton);
            const Qt::WindowFlags flags = box->windowFlags();
            EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
            EXPECT_TRUE(flags & Qt::WindowTitleHint);
            EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
            if (c.press)
                BoxAnswerer::buttonWithText(box, c.press)->click();
            else
                box->done(0);
        });
        EXPECT_EQ(Dialog::alertMissingFile("<i>a</i>.mp4", "/old/place"), c.choice) << (c.press ? c.press : "closed");
    }
}

TEST_F(UtilDialogTest, FailedFilesKeepOrRemove)
{
    {
        BoxAnswerer answerer([](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), "Can't open files");
            EXPECT_EQ(box->text(), "Some of the files can't be opened.");
            EXPECT_EQ(box->textFormat(), Qt::RichText);
            EXPECT_EQ(box->property("alertLevel").toInt(), 1);
            ASSERT_NE(box->button(QMessageBox::Ok), nullptr);
            EXPECT_EQ(box->buttons().size(), 1);
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_FALSE(Dialog::showHasFailedFiles(false, QString()));
    }
    for (const char* press : {"Remove", "Keep"}) {
        BoxAnswerer answerer([&](QMessageBox* box) {
            EXPECT_EQ(box->text(),
                "Two files failed.<br>Please choose:<br>Remove unopened files from the project or keep them?");
            EXPECT_EQ(BoxAnswerer::buttonTexts(box).size(), 2);
            EXPECT_EQ(box->buttonRole(BoxAnswerer::buttonWithText(box, "Keep")), QMessageBox::RejectRole);
            EXPECT_EQ(box->buttonRole(BoxAnswerer::buttonWithText(box, "Remove")), QMessageBox::AcceptRole);
            EXPECT_TRUE(box->isModal());
            EXPECT_FALSE(box->windowFlags() & Qt::WindowCloseButtonHint);
            BoxAnswerer::buttonWithText(box, press)->click();
        });
        EXPECT_EQ(Dialog::showHasFailedFiles(true, "Two files failed."), QString(press) == "Remove") << press;
    }
}

TEST_F(UtilDialogTest, ActionWarningAndCriticalError)
{
    {
        BoxAnswerer answerer([](QMessageBox* box) {
            EXPECT_EQ(box->button(QMessageBox::Ok)->text(), QMessageBox().addButton(QMessageBox::Ok)->text());
            EXPECT_EQ(box->property("alertLevel").toInt(), 0);
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_TRUE(Dialog::alertAction("Title", "Text", QString(), QString()));
    }
    {
        BoxAnswerer answerer([](QMessageBox* box) {
            EXPECT_EQ(box->button(QMessageBox::Ok)->text(), "Go on");
            EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), "Stop");
            box->button(QMessageBox::Cancel)->click();
        });
        EXPECT_FALSE(Dialog::alertAction("Title", "Text", "Go on", "Stop"));
    }
    {
        BoxAnswerer answerer([](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), "Heads up");
            EXPECT_EQ(box->textFormat(), Qt::RichText);
            EXPECT_EQ(box->property("alertLevel").toInt(), 1);
            box->button(QMessageBox::Ok)->click();
        });
        Dialog::showWarning("Heads up", "<b>careful</b>");
        EXPECT_EQ(answerer.count(), 1);
    }
    {
        BoxAnswerer answerer([](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), "Critical error");
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            EXPECT_EQ(box->parentWidget(), nullptr);
            EXPECT_EQ(box->text(),
                "Unknown problem has been detected.<br><br>Please contact us at <a "
                "href=\"mailto:help@example.org\">help@example.org</a> to solve this problem.");
            box->button(QMessageBox::Ok)->click();
        });
        Dialog::showCriticalError(*qApp, "mailto:help@example.org");
        EXPECT_EQ(answerer.count(), 1);
    }
}

TEST_F(UtilDialogTest, FileInfoShowsFormatAndFirstTracks)
{
    FileWithTracks media("/films/trip/holiday.mkv");
    media.file.format = u8"matroska \u2013 webm"; // names come as UTF-8
    media.file.length = 3723004;
    auto* video = media.addVideo();
    video->codecId = "h264";
    video->width = 1440;
    video->height = 1080;
    video->aspectX = 4; // anamorphic: 1440*4 : 1080*3 is 16:9
    video->aspectY = 3;
    video->frameRateN = 30000;
    video->frameRateD = 1001;
    video->bitrate = 8000000;
    auto* audio = media.addAudio();
    audio->codecId = "aac";
    audio->channelLayout = Vorlix::Conf::ChannelLayout5_1;
    audio->sampleRate = 48000;
    audio->bitrate = 192000;
    // Only the first track of each kind is shown.
    media.addVideo()->codecId = "mjpeg";
    media.addAudio()->codecId = "mp3";

    FileWithTracks sound("/music/song.mp3");
    sound.file.format = "mp3";
    sound.file.length = 61500;
    auto* only = sound.addAudio();
    only->codecId = "mp3";
    only->channelLayout = Vorlix::Conf::ChannelLayoutStereo;
    only->sampleRate = 44100;
    only->bitrate = 320000;

    FileInfoCatcher catcher;
    // Automated runs show nothing, even for a real file.
    Dialog::initialize(true);
    Dialog::showFileInfo(&media.file);
    EXPECT_TRUE(catcher.shown.empty());
    Dialog::initialize(false);

    Dialog::showFileInfo(&media.file);
    Dialog::showFileInfo(&sound.file);
    ASSERT_EQ(catcher.shown.size(), 2u);

    const FileInfoCatcher::Shown& both = catcher.shown[0];
    EXPECT_EQ(both.fileName, "holiday.mkv");
    EXPECT_EQ(both.format, QString::fromUtf8(u8"matroska \u2013 webm"));
    ASSERT_TRUE(both.video.has_value());
    EXPECT_EQ(both.video->codec, "h264");
    EXPECT_EQ(both.video->geometry, QSize(1440, 1080));
    EXPECT_EQ(both.video->aspect, QSize(16, 9));
    EXPECT_EQ(both.video->duration, QTime(1, 2, 3, 4));
    EXPECT_DOUBLE_EQ(both.video->frameRate, 30000.0 / 1001.0);
    EXPECT_EQ(both.video->bitrate, 8000000);
    ASSERT_TRUE(both.audio.has_value());
    EXPECT_EQ(both.audio->codec, "aac");
    EXPECT_EQ(both.audio->channels, 6);
    EXPECT_EQ(both.audio->duration, QTime(1, 2, 3, 4));
    EXPECT_EQ(both.audio->sampleRate, 48000);
    EXPECT_EQ(both.audio->bitrate, 192000);

    const FileInfoCatcher::Shown& audioOnly = catcher.shown[1];
    EXPECT_EQ(audioOnly.fileName, "song.mp3");
    EXPECT_EQ(audioOnly.format, "mp3");
    EXPECT_FALSE(audioOnly.video.has_value());
    ASSERT_TRUE(audioOnly.audio.has_value());
    EXPECT_EQ(audioOnly.audio->channels, 2);
    EXPECT_EQ(audioOnly.audio->duration, QTime(0, 1, 1, 500));
}

} // namespace
