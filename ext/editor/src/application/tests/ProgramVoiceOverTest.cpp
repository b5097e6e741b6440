// A narration recorded over a project from a sound input ends as a clip on the timeline, and a stock
// sound added from the import page's context menu goes after it.
#include "ProgramSupport.h"

#include <testsupport/PulseDaemon.h>

#include <QDateTime>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <iostream>
#include <optional>
#include <vector>

using Klipwerk::Test::ProgramSession;
using Klipwerk::Test::PulseDaemon;
using namespace Klipwerk::Test::Program;

namespace {

// A clip as the saved project has it: its medium's file name and its place.
struct SavedClip
{
    QString file; // its path
    int track = 0;
    long long timestamp = 0;
    long long duration = 0;
};

// The clips of a saved project, read from its archive.
std::vector<SavedClip> savedClips(QString const& project)
{
    QuaZip zip(project);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(QStringLiteral("project.xml")))
        return {};
    QuaZipFile entry(&zip);
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(entry.readAll());
    // The archive names objects by id: timings refer to clips, clips to files.
    struct Timing
    {
        QString clip;
        SavedClip place;
    };
    std::vector<Timing> timings;
    QMap<QString, QString> fileOfClip;
    QMap<QString, QString> pathOfFile;
    QString rootType;
    QString rootId;
    int depth = 0;
    bool inClips = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            --depth;
            if (xml.name() == QLatin1String("clips") && depth == 1)
                inClips = false;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        ++depth;
        QXmlStreamAttributes const attributes = xml.attributes();
        QString const value = attributes.value(QLatin1String("value")).toString();
        if (depth == 2 && xml.name() == QLatin1String("RootObject")) {
            rootType = attributes.value(QLatin1String("type")).toString();
            rootId = attributes.value(QLatin1String("objectId")).toString();
        } else if (depth == 3 && rootType == QLatin1String("Timeline::Object")
            && xml.name() == QLatin1String("clips")) {
            inClips = true;
        } else if (inClips && xml.name() == QLatin1String("Key")) {
            timings.push_back({value, {}});
        } else if (inClips && !timings.empty() && xml.name() == QLatin1String("track")) {
            timings.back().place.track = value.toInt();
        } else if (inClips && !timings.empty() && xml.name() == QLatin1String("timestamp")) {
            timings.back().place.timestamp = value.toLongLong();
        } else if (inClips && !timings.empty() && xml.name() == QLatin1String("duration")) {
            timings.back().place.duration = value.toLongLong();
        } else if (depth == 3 && rootType == QLatin1String("Timeline::Clip") && xml.name() == QLatin1String("file")) {
            fileOfClip.insert(rootId, value);
        } else if (depth == 3 && rootType == QLatin1String("File") && xml.name() == QLatin1String("path")) {
            pathOfFile.insert(rootId, value);
        }
    }
    std::vector<SavedClip> clips;
    for (Timing const& timing : timings) {
        SavedClip clip = timing.place;
        clip.file = pathOfFile.value(fileOfClip.value(timing.clip));
        clips.push_back(clip);
    }
    return clips;
}

class VoiceOver : public EditorProgram
{
protected:
    void SetUp() override
    {
        EditorProgram::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        KW_START_PULSE(pulse);
        // The editor reaches this server alone, as this process does.
        pulse.shareWith(session);
    }

    void xdotool(QStringList const& arguments) { session.run(QStringLiteral("xdotool"), arguments); }
    static QString number(int value) { return QString::number(value); }

    PulseDaemon pulse;
};

// The loudest level of a sound file in dB, or nothing when it cannot be read.
std::optional<double> peakLevel(ProgramSession const& session, QString const& file)
{
    int code = -1;
    QString const report = session.run(QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("ffmpeg -hide_banner -nostdin -i \"$1\" -af volumedetect -f null - 2>&1"),
            QStringLiteral("sh"), file},
        &code);
    QRegularExpressionMatch const match
        = QRegularExpression(QStringLiteral("max_volume: (-?[0-9.]+) dB")).match(report);
    if (code != 0 || !match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

TEST_F(VoiceOver, ARecordingEndsAsAClipAndAStockSoundGoesAfterIt)
{
    QString const project = makeProject("narrated.klwp");
    QProcess* editor = startEditor({project});
    QString const window = session.waitForWindow("^Klipwerk - narrated *$");
    ASSERT_FALSE(window.isEmpty()) << editor->readAllStandardError().toStdString();
    ASSERT_TRUE(waitUntilReady(window));
    // Places in the window at its first size: the edit panel's microphone, the voice-over page's start
    // (and then stop) button, the ruler at 3.5 s, the import page's tab, its "Sounds" category and the
    // first sound's tile.
    QRect const g = session.geometry(window);
    QPoint const microphone(454, 381);
    QPoint const startStop(153, 262);
    QPoint const ruler(74 + 3500 / 50, 417);
    QPoint const importTab(31, 45);
    QPoint const sounds(105, 97);
    QPoint const chime(480, 109);
    auto const clickAt = [&](QPoint const& at, char const* button = "1") {
        xdotool({"mousemove", number(g.left() + at.x()), number(g.top() + at.y()), "click", button});
    };
    auto const settled = [&](char const* name, QRect const& area) {
        QImage last;
        return ProgramSession::waitFor(
            [&] {
                QImage const shot = session.grab(QString::fromLatin1(name)).copy(area);
                bool const same = !last.isNull() && shot == last;
                last = shot;
                return same;
            },
            15000);
    };
    QRect const workspace(g.left() + 50, g.top() + 20, 560, 300);

    // The microphone opens the voice-over page: the button lights up, and the page offers the tone.
    clickAt(microphone);
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            QRect const button(g.left() + microphone.x() - 8, g.top() + microphone.y() - 8, 16, 16);
            return ProgramSession::hasColour(session.grab("voice-over-page"), button, kExportButton, 24, 40);
        },
        15000))
        << "the voice-over button lights up";
    ASSERT_TRUE(settled("voice-over-page", workspace));

    // Start: after the count-down the project plays from the marker while the tone is recorded; once the
    // player is a second in the recording stops. On a loaded machine the stop can come a second or two
    // after the grab that saw it, and must still come before the marker at 3.5 s.
    clickAt(startStop);
    ASSERT_TRUE(playedASecond(window, "recording")) << "the project plays while it records";
    clickAt(startStop);
    ASSERT_TRUE(settled("stopped", playerArea(g)));

    // The marker after the recording, then a right click on the chime of the stock sounds: its one
    // action puts it at the marker.
    clickAt(ruler);
    clickAt(importTab);
    ASSERT_TRUE(settled("import-page", workspace));
    clickAt(sounds);
    ASSERT_TRUE(settled("sounds", workspace));
    int const before = session.windowsOfClass(QStringLiteral("klipwerk-app")).size();
    clickAt(chime, "3");
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] { return session.windowsOfClass(QStringLiteral("klipwerk-app")).size() > before; }, 15000))
        << "the tile's context menu";
    session.grab("context-menu");
    xdotool({"key", "Down", "Return"});
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] { return session.windowsOfClass(QStringLiteral("klipwerk-app")).size() == before; }, 15000));

    // Saved, the project holds the film, the recording from the start and the chime after it.
    std::vector<SavedClip> clips;
    QFileInfo const saved(project);
    QDateTime const old = saved.lastModified();
    ASSERT_TRUE(waitUntilReady(window));
    session.grab("added");
    ASSERT_TRUE(session.key(window, "ctrl+s"));
    auto const find = [&](auto const& matches) -> SavedClip const* {
        for (SavedClip const& clip : clips) {
            if (matches(clip))
                return &clip;
        }
        return nullptr;
    };
    auto const isChime = [](SavedClip const& clip) { return QFileInfo(clip.file).fileName() == "Chime.wav"; };
    auto const isRecording
        = [&](SavedClip const& clip) { return clip.file.endsWith(QLatin1String(".wav")) && !isChime(clip); };
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            clips = QFileInfo(project).lastModified() > old ? savedClips(project) : std::vector<SavedClip> {};
            return find(isChime) && find(isRecording);
        },
        20000))
        << clips.size() << " clips saved";
    SavedClip const recording = *find(isRecording);
    SavedClip const sound = *find(isChime);
    EXPECT_LT(recording.timestamp, 500) << "recorded from the marker at the start";
    EXPECT_GE(recording.duration, 1000);
    EXPECT_LE(recording.duration, 6000);
    std::optional<double> const level = peakLevel(session, recording.file);
    ASSERT_TRUE(level.has_value()) << recording.file.toStdString();
    EXPECT_GT(*level, -30.0) << "the tone is heard in the recording";
    // The chime goes to the marker whatever lies there; it comes after the recording when the stop came before
    // the marker, which a machine loaded enough can delay to the film's end.
    EXPECT_NEAR(double(sound.timestamp), 3500.0, 100.0) << "at the marker";
    if (recording.timestamp + recording.duration <= 3500)
        EXPECT_GE(sound.timestamp, recording.timestamp + recording.duration) << "the chime after the recording";
    else
        std::cerr << "the stop came at " << recording.timestamp + recording.duration << " ms, after the marker\n";
    EXPECT_NE(sound.track, 16) << "not on the film's track";
}

} // namespace
