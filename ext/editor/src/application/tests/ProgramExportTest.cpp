// Export as a user meets it: the window's Export button opens the export dialog, a typed name and a click on
// Export write the project's movie under the progress window.
#include "ProgramSupport.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using Klipwerk::Test::ProgramSession;
using namespace Klipwerk::Test::Program;

namespace {

// How wide the progress bar's filled part is: the columns of the window that hold its blue.
int filledWidth(QImage const& image, QRect const& window)
{
    int left = -1;
    int right = -1;
    QRect const inside = window & image.rect();
    for (int x = inside.left(); x <= inside.right(); ++x)
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            QColor const c = image.pixelColor(x, y);
            if (c.blue() > 140 && c.blue() > c.red() + 70 && c.blue() > c.green() + 20) {
                left = left < 0 ? x : left;
                right = x;
                break;
            }
        }
    return left < 0 ? 0 : right - left + 1;
}

QString findFile(QString const& folder, QString const& name)
{
    QDirIterator files(folder, {name}, QDir::Files, QDirIterator::Subdirectories);
    return files.hasNext() ? files.next() : QString();
}

double durationOf(QString const& path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
        {"-v", "error", "-show_entries", "format=duration", "-of", "default=noprint_wrappers=1:nokey=1", path});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return -1;
    return probe.readAllStandardOutput().trimmed().toDouble();
}

bool decodesCleanly(QString const& path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-i", path, "-f", "null", "-"});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0
        && ffmpeg.readAllStandardError().trimmed().isEmpty();
}

} // namespace

TEST_F(EditorProgram, TheExportButtonExportsTheProjectUnderAGrowingProgressBar)
{
    QString const media = barsClip();
    ASSERT_FALSE(media.isEmpty());
    QString const project = session.home() + QStringLiteral("/film.klwp");
    int code = -1;
    session.run(QStringLiteral(KW_PROJECT_FIXTURE), {media, project, QStringLiteral("2")}, &code);
    ASSERT_EQ(code, 0);
    QProcess* editor = startEditor({project});
    QString const window = session.waitForWindow(QStringLiteral("^Klipwerk - film *$"));
    ASSERT_FALSE(window.isEmpty()) << editor->readAllStandardError().toStdString();
    ASSERT_TRUE(waitUntilReady(window));

    // The window's Export button, found by its colour.
    QRect const frame = session.geometry(window);
    QRect button;
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            button = colourBounds(session.grab(QStringLiteral("window")), exportArea(frame), kExportButton, 12);
            return button.width() > 20 && button.height() > 10;
        },
        30000));
    ASSERT_TRUE(session.click(window, button.center() - frame.topLeft()));
    QString const dialog = session.waitForWindow(QStringLiteral("^ExportDialog$"));
    ASSERT_FALSE(dialog.isEmpty());

    // The name field has the focus, its text selected: typing replaces the project's name.
    ASSERT_TRUE(session.type(dialog, QStringLiteral("clip")));
    QRect const dialogFrame = session.geometry(dialog);
    QRect exportButton;
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            QRect const lowerRight(dialogFrame.center(), dialogFrame.bottomRight());
            exportButton = colourBounds(session.grab(QStringLiteral("dialog")), lowerRight, kExportButton, 12);
            return exportButton.width() > 20 && exportButton.height() > 10;
        },
        30000));
    ASSERT_TRUE(session.click(dialog, exportButton.center() - dialogFrame.topLeft()));

    QString const progress = session.waitForWindow(QStringLiteral("^Saving$"));
    ASSERT_FALSE(progress.isEmpty());
    QRect const progressFrame = session.geometry(progress);
    // Two pictures of the window while it runs: the bar's filled part has grown between them.
    int early = 0;
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            early = filledWidth(session.grab(QStringLiteral("progress-early")), progressFrame);
            return early > 0;
        },
        120000))
        << "the bar fills";
    int later = 0;
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            later = filledWidth(session.grab(QStringLiteral("progress-later")), progressFrame);
            return later >= early + 10 || session.windows(QStringLiteral("^Saving$")).isEmpty();
        },
        120000));
    EXPECT_GE(later, early + 10) << "the filled part grows while the export runs";

    ASSERT_TRUE(session.waitForNoWindow(QStringLiteral("^Saving$"), 180000));
    QString const result = session.waitForWindow(QStringLiteral("^Success$"));
    ASSERT_FALSE(result.isEmpty());
    session.grab(QStringLiteral("result"));
    ASSERT_TRUE(session.key(result, QStringLiteral("Return")));
    EXPECT_TRUE(session.waitForNoWindow(QStringLiteral("^Success$"), 15000));
    EXPECT_TRUE(session.waitForNoWindow(QStringLiteral("^ExportDialog$"), 15000)) << "a successful export closes it";

    QString const file = findFile(session.home(), QStringLiteral("clip.mp4"));
    ASSERT_FALSE(file.isEmpty());
    EXPECT_NEAR(durationOf(file), 20.0, 0.1);
    EXPECT_TRUE(decodesCleanly(file));
}
