#include "UtilTestSupport.h"

#include <Filesystem.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using Klipwerk::Test::BoxAnswerer;
using Klipwerk::Test::UtilFixture;

namespace {

class UtilMissingFilesTest : public UtilFixture
{
protected:
    QString at(const QString& relative) const { return path() + QLatin1Char('/') + relative; }

    static void press(QMessageBox* box, const char* text) { BoxAnswerer::buttonWithText(box, text)->click(); }
};

TEST_F(UtilMissingFilesTest, OneBrowseResolvesFilesMovedTogether)
{
    touch("new/a.mp4");
    touch("new/b.mp4");
    touch("new/c.wav");
    const QStringList missing {at("old/a.mp4"), at("old/b.mp4"), at("old/c.wav")};
    dialogs->answers = {{at("new/a.mp4")}};

    QStringList asked;
    BoxAnswerer answerer([&](QMessageBox* box) {
        asked << box->text();
        press(box, "Browse");
    });
    QMap<QString, QString> replacements {{"/unrelated", "/kept"}};
    EXPECT_TRUE(Filesystem::findMissingFiles(missing, replacements));

    EXPECT_EQ(answerer.count(), 1);
    ASSERT_EQ(dialogs->calls.size(), 1u);
    EXPECT_EQ(dialogs->calls.front().caption, "Find missing file: a.mp4");
    EXPECT_EQ(dialogs->calls.front().parent, nullptr);
    EXPECT_EQ(replacements.value(at("old/a.mp4")), at("new/a.mp4"));
    EXPECT_EQ(replacements.value(at("old/b.mp4")), at("new/b.mp4"));
    EXPECT_EQ(replacements.value(at("old/c.wav")), at("new/c.wav"));
    EXPECT_EQ(replacements.value("/unrelated"), "/kept");
}

TEST_F(UtilMissingFilesTest, SiblingFoldersKeepTheirRelativeLayout)
{
    touch("moved/audio/a.wav");
    touch("moved/x/clip.mov");
    const QStringList missing {at("old/audio/a.wav"), at("old/x/clip.mov"), at("old/y/lost.mov")};
    dialogs->answers = {{at("moved/audio/a.wav")}};

    int browses = 0;
    BoxAnswerer answerer([&](QMessageBox* box) { press(box, browses++ == 0 ? "Browse" : "Skip"); });
    QMap<QString, QString> replacements;
    EXPECT_TRUE(Filesystem::findMissingFiles(missing, replacements));

    EXPECT_EQ(replacements.value(at("old/x/clip.mov")), at("moved/x/clip.mov"));
    // The one without a counterpart was asked about and skipped: it keeps its stored path.
    EXPECT_EQ(answerer.count(), 2);
    EXPECT_EQ(replacements.value(at("old/y/lost.mov")), at("old/y/lost.mov"));
}

TEST_F(UtilMissingFilesTest, CancelAsksAgainAbortStopsSkipKeepsThePath)
{
    QMap<QString, QString> replacements;
    EXPECT_TRUE(Filesystem::findMissingFiles({}, replacements));
    EXPECT_TRUE(replacements.isEmpty());

    // A cancelled file dialog brings the same question back; then abort ends the search.
    int boxes = 0;
    BoxAnswerer answerer([&](QMessageBox* box) { press(box, ++boxes == 1 ? "Browse" : "Abort"); });
    EXPECT_FALSE(Filesystem::findMissingFiles({at("old/a.mp4"), at("old/b.mp4")}, replacements));
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(dialogs->calls.size(), 1u);
    EXPECT_TRUE(replacements.isEmpty());

    // In automated runs every file is skipped without a question.
    Dialog::initialize(true);
    EXPECT_TRUE(Filesystem::findMissingFiles({at("old/a.mp4")}, replacements));
    EXPECT_EQ(replacements.value(at("old/a.mp4")), at("old/a.mp4"));
    EXPECT_EQ(boxes, 2);
}

TEST_F(UtilMissingFilesTest, FileDialogStartsWhereTheKindBelongs)
{
    touch("there/x.txt");
    struct Case
    {
        QString missing;
        QString start; // empty: no dialog at all
    };
    const Case cases[] = {
        {at("there/clip.mp4"), at("there")},
        {at("gone/clip.mp4"), home() + "/Filme"},
        {at("gone/song.WAV"), home() + "/Musik"},
        {at("gone/photo.png"), home() + "/Bilder"},
        {at("gone/menu.vob"), QString()},
        {at("gone/notes.txt"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing.toStdString());
        dialogs->calls.clear();
        dialogs->answers = {{at("found/file.ext")}};
        const QString result = Filesystem::findMissingFile(c.missing);
        if (c.start.isEmpty()) {
            EXPECT_TRUE(result.isEmpty());
            EXPECT_TRUE(dialogs->calls.empty());
            continue;
        }
        EXPECT_EQ(result, at("found/file.ext"));
        ASSERT_EQ(dialogs->calls.size(), 1u);
        EXPECT_EQ(dialogs->calls.front().dir, c.start);
        EXPECT_EQ(dialogs->calls.front().selectedFilter, dialogs->calls.front().filter);
        EXPECT_TRUE(dialogs->calls.front().filter.endsWith(";;All Files (*.*)"));
    }
}

} // namespace
