// The film-maker wizard as a user meets it: opened from the File menu of a fresh editor, fed two clips and
// a click track through its own file dialogs, previewed in the player it borrows, and left with "Export
// current project". The film it leaves in the editor is saved and then exported by an automated run.
#include "ProgramSupport.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using Klipwerk::Test::ProgramSession;
using Klipwerk::Test::TestMedia;
using namespace Klipwerk::Test::Program;

namespace {

// Eight seconds of short clicks, two a second: beats the analysis finds.
QString clickTrack()
{
    return TestMedia::generate("program-clicks-8s.mp3",
        {"-f", "lavfi", "-i", "aevalsrc='0.8*sin(2*PI*1000*t)*lt(mod(t,0.5),0.02)':s=44100:d=8", "-c:a",
            "libmp3lame"});
}

// The tone clip's picture.
QColor const kToneBlue(0x30, 0x60, 0xc0);
// The ground of the chosen row in the export dialog's preset list.
QColor const kChosenPreset(61, 111, 168);

// Places in the wizard, from its top left corner; it keeps its least size of 1280 x 688.
QPoint const kAddFile(53, 125);
QPoint const kAddAudio(50, 125);
QPoint const kNext(1197, 657);
QPoint const kPlay(902, 595);
int const kStepBarHeight = 120;
// "next", which takes the accent colour once it is enabled.
QRect const kNextButton(1140, 645, 110, 22);
QColor const kNextEnabled(239, 132, 111);
// The embedded player's time display, left of its buttons.
QRect const kPlayerTime(471, 583, 162, 26);
// Where the borrowed player shows its picture on the preview page.
QRect const kPlayerPicture(480, 135, 760, 410);

QByteArray projectText(QString const& path)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(QStringLiteral("project.xml")))
        return {};
    QuaZipFile file(&zip);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Placement
{
    int track = 0;
    qint64 start = 0;
    qint64 end = 0;
};

// Where the project's clips lie, from its archive.
std::vector<Placement> placementsOf(QByteArray const& archive)
{
    QString const text = QString::fromUtf8(archive);
    QRegularExpression const timing(QStringLiteral(R"(<Value type="Timeline::ClipTiming"[^>]*>(.*?)</Value>)"),
        QRegularExpression::DotMatchesEverythingOption);
    auto const field = [](QString const& value, char const* name) {
        QRegularExpression const pattern(QStringLiteral(R"x(<%1 type="[a-z0-9_]+" value="(-?\d+)")x").arg(name));
        return pattern.match(value).captured(1).toLongLong();
    };
    std::vector<Placement> placements;
    for (QRegularExpressionMatchIterator it = timing.globalMatch(text); it.hasNext();) {
        QString const value = it.next().captured(1);
        qint64 const start = field(value, "timestamp");
        placements.push_back({int(field(value, "track")), start, start + field(value, "duration")});
    }
    return placements;
}

QString readAll(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class FilmMakerProgram : public EditorProgram
{
protected:
    // Keys sent by XTEST to whatever has the keyboard now (an open menu), one after the other.
    void press(QStringList const& keys)
    {
        session.run(
            QStringLiteral("xdotool"), QStringList {QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + keys);
    }

    bool clickIn(QString const& window, QPoint at) { return session.click(window, at); }

    // A click on a wizard button that opens a file dialog, then the path typed into it.
    bool addThroughDialog(QString const& wizard, QPoint button, QString const& title, QString const& path)
    {
        if (!clickIn(wizard, button))
            return false;
        QString const dialog = session.waitForWindow(title, 30000);
        return !dialog.isEmpty() && openInFileDialog(dialog, title, path);
    }

    // Whether the picture of the borrowed player shows one of the film's colours.
    bool previewShows(QString const& wizard, QString const& shot)
    {
        QRect const area = kPlayerPicture.translated(session.geometry(wizard).topLeft());
        QImage const image = session.grab(shot);
        for (QColor const& colour : {kRed, kGreen, kBlue, kYellow, kToneBlue}) {
            if (ProgramSession::hasColour(image, area, colour, 40, 5000))
                return true;
        }
        return false;
    }

    QProcess* editor = nullptr;
};

TEST_F(FilmMakerProgram, BuildsAFilmOfClipsAndMusicThatTheEditorSavesAndExports)
{
    QString const colours = colourClip();
    QString const tone = toneClip();
    QString const clicks = clickTrack();
    for (QString const& path : {colours, tone, clicks})
        ASSERT_FALSE(path.isEmpty());

    editor = startEditor({});
    QString const window = session.waitForWindow("^Klipwerk - New Project *$");
    ASSERT_FALSE(window.isEmpty()) << editor->readAllStandardError().toStdString();
    ASSERT_TRUE(waitForTutorialPage(window) && waitUntilReady(window));

    // File > Open Film Maker: the menu opens on its first entry; the next one that an empty project can use is
    // New Project, and the wizard's entry follows it.
    ASSERT_TRUE(session.key(window, "alt+f"));
    ASSERT_TRUE(ProgramSession::waitFor([&] { return session.windowsOfClass("klipwerk-app").size() > 1; }, 20000));
    press({"Down", "Down", "Return"});
    QString const wizard = session.waitForWindow("^Film Maker$", 30000);
    ASSERT_FALSE(wizard.isEmpty()) << editor->readAllStandardError().toStdString();
    session.grab("wizard");

    // The import page's "+File", twice; then on to the music page and its "+ Audio".
    ASSERT_TRUE(addThroughDialog(wizard, kAddFile, "^Open Media Files$", colours));
    ASSERT_TRUE(addThroughDialog(wizard, kAddFile, "^Open Media Files$", tone));
    session.grab("imported");
    ASSERT_TRUE(clickIn(wizard, kNext));
    ASSERT_TRUE(addThroughDialog(wizard, kAddAudio, "^Open Audio Files$", clicks));
    session.grab("music");

    // The preview page: once the film is ready (its "next" enabled) the borrowed player plays it, its time runs
    // and its picture shows the clips' colours.
    ASSERT_TRUE(clickIn(wizard, kNext));
    auto const inWizard = [&](QRect const& area) { return area.translated(session.geometry(wizard).topLeft()); };
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] { return ProgramSession::hasColour(session.grab("preview"), inWizard(kNextButton), kNextEnabled, 12, 300); },
        180000))
        << "the film gets ready";
    QImage const stopped = session.grab("stopped").copy(inWizard(kPlayerTime));
    ASSERT_TRUE(clickIn(wizard, kPlay));
    EXPECT_TRUE(ProgramSession::waitFor([&] { return previewShows(wizard, "playing"); }, 60000))
        << "a colour of the clips in the player";
    EXPECT_TRUE(ProgramSession::waitFor(
        [&] { return session.grab("running").copy(inWizard(kPlayerTime)) != stopped; }, 60000))
        << "the player's time runs";
    ASSERT_TRUE(clickIn(wizard, kPlay));

    // On to the export page; "Export current project" ends the wizard with the export dialog on its video tab.
    ASSERT_TRUE(clickIn(wizard, kNext));
    // Its round button in the accent colour, below the step bar (whose current step has that colour too).
    QRect button;
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            QRect const page = session.geometry(wizard).adjusted(0, kStepBarHeight, 0, 0);
            button = colourBounds(session.grab("export-page"), page, kExportButton, 12);
            return button.width() > 20 && button.height() > 20;
        },
        30000));
    ASSERT_TRUE(clickIn(wizard, button.center() - session.geometry(wizard).topLeft()));
    ASSERT_TRUE(session.waitForNoWindow("^Film Maker$", 30000));
    QString const dialog = session.waitForWindow("^ExportDialog$", 60000);
    ASSERT_FALSE(dialog.isEmpty()) << editor->readAllStandardError().toStdString();
    // The file tabs list their presets, the first one chosen; the upload tab has no such list.
    QRect const dialogFrame = session.geometry(dialog);
    EXPECT_TRUE(ProgramSession::waitFor(
        [&] {
            QRect const left(dialogFrame.topLeft(), QSize(dialogFrame.width() / 2, dialogFrame.height()));
            return ProgramSession::hasColour(session.grab("export-dialog"), left, kChosenPreset, 8, 1500);
        },
        30000))
        << "the video tab";
    ASSERT_TRUE(session.key(dialog, "Escape"));
    ASSERT_TRUE(session.waitForNoWindow("^ExportDialog$", 15000));
    ASSERT_TRUE(waitUntilReady(window));
    session.grab("timeline");

    // File > Save asks where the new project goes.
    QString const project = session.home() + QStringLiteral("/film.klwp");
    ASSERT_TRUE(session.key(window, "ctrl+s"));
    QString const save = session.waitForWindow("^Save Project$", 30000);
    ASSERT_FALSE(save.isEmpty());
    ASSERT_TRUE(openInFileDialog(save, "^Save Project$", project));
    ASSERT_TRUE(ProgramSession::waitFor([&] { return !projectText(project).isEmpty(); }, 30000));
    ASSERT_TRUE(session.chooseFromMenu(window, "klipwerk-app", "alt+f", "x"));
    ASSERT_TRUE(ProgramSession::waitForExit(editor, 30000));

    // The film on the main track, with the music under it.
    std::vector<Placement> const placements = placementsOf(projectText(project));
    auto const onTrack = [&](int track) {
        return std::count_if(
            placements.begin(), placements.end(), [track](Placement const& p) { return p.track == track; });
    };
    EXPECT_GE(onTrack(16), 2) << "scenes of the clips on the main track";
    EXPECT_GE(onTrack(96), 1) << "the music";
    qint64 length = 0;
    for (Placement const& p : placements)
        length = std::max(length, p.end);
    ASSERT_GT(length, 0);

    // The automated export of the saved project: a film of the project's length, with its sound.
    QString const out = session.home() + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(out));
    QString const log = out + QStringLiteral("/export.log");
    QProcess* run = session.start(QStringLiteral("timeout"),
        {QStringLiteral("300"), QStringLiteral(KW_KLIPWERK_APP), "--test-mode", "--test-type=export-time-measure",
            "--input-project=" + project, "--output-file=" + out + "/film", "--preset=MP4 H.264 / AAC",
            "--resolution=1280_720", "--frame-rate=25_1", "--log-path=" + log});
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(ProgramSession::waitForExit(run, 320000));
    EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().right(3000).toStdString();
    EXPECT_TRUE(readAll(log).contains("Export Status      :\tOK\n")) << readAll(log).toStdString();
    QJsonObject const probed = probe(out + "/film.mp4");
    ASSERT_FALSE(streamOf(probed, "video").isEmpty()) << "a video stream";
    EXPECT_FALSE(streamOf(probed, "audio").isEmpty()) << "an audio stream";
    double const seconds = streamOf(probed, "video").value("duration").toString().toDouble();
    EXPECT_LE(std::abs(seconds * 1000 - double(length)), 40.0 + 1) << seconds << " s for " << length << " ms";
}

} // namespace
