// Saves and loads a project of 2,000 clips, 200 of them with a preview picture of their own, through a
// zip bundle: a first save encodes every picture, later saves of unchanged pictures do not. The zip rows are the zip
// library writing and reading the same entries, and the stream reader row one pass over the project's text: shares
// of the work that build no model, so no ratio is printed against them. A project of the same size stored as
// version 2 is loaded through the whole upgrade chain.

#include "Bundle/DeserializeHolder.h"
#include "Bundle/ProjectBundle.h"
#include "Media/File.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/ObjectStorage.h"
#include "StaticPreview/ImageObject.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <benchmark/benchmark.h>

#include "Rounds.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>
#include <QXmlStreamReader>

#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

int const kClips = 2000;
int const kImages = 200;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A preview-sized picture with noise, so that each encodes as a PNG of realistic size.
QPixmap picture(quint32 seed)
{
    QImage image(160, 90, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x + y + int(seed)) & 0xff, (x * 3) & 0xff, int(random.bounded(64u)));
    }
    return QPixmap::fromImage(image);
}

struct SampleProject
{
    SampleProject()
    {
        for (int i = 0; i < 20; ++i) {
            auto file = std::make_unique<Media::File>();
            paths.push_back(std::make_unique<Types::String>(QStringLiteral("/media/clip-%1.mp4").arg(i)));
            file->path = paths.back().get();
            files.push_back(std::move(file));
        }
        for (int i = 0; i < kClips; ++i) {
            auto clip = std::make_unique<Timeline::Clip>();
            clip->type = static_cast<Timeline::Clip::ClipType>(i % 3 == 2 ? 2 : 1);
            names.push_back(std::make_unique<Types::String>(QStringLiteral("clip %1").arg(i)));
            clip->name = names.back().get();
            clip->file = files[static_cast<std::size_t>(i % 20)].get();
            clip->sourceDuration = 10000 + i;
            if (i < kImages)
                clip->preview = new StaticPreview::ImageObject(new Types::Image(picture(quint32(i))));
            Timeline::ClipTiming& timing = timeline.clips[clip.get()];
            timing.track = static_cast<TrackTypes::TrackType>(clip->type == 2 ? 64 : 16);
            timing.timestamp = i * 5000LL;
            timing.sourceDuration = 10000 + i;
            timing.duration = 5000;
            clips.push_back(std::move(clip));
        }
    }
    // New pixmaps with the same pixels: nothing remembers their encoding yet.
    void refreshPictures()
    {
        for (auto& clip : clips) {
            auto* preview = const_cast<StaticPreview::ImageObject*>(
                dynamic_cast<StaticPreview::ImageObject const*>(clip->preview));
            if (preview && preview->image)
                preview->setImage(new Types::Image(preview->image->copy()));
        }
    }

    ~SampleProject()
    {
        for (auto& clip : clips)
            delete clip->preview;
    }

    Timeline::Object timeline;
    std::vector<std::unique_ptr<Timeline::Clip>> clips;
    std::vector<std::unique_ptr<Media::File>> files;
    std::vector<std::unique_ptr<Types::String>> names;
    std::vector<std::unique_ptr<Types::String>> paths;
};

SampleProject& project()
{
    static SampleProject instance;
    return instance;
}

// What was read: the timeline and the records it reaches; pictures and texts belong to the storage.
void freeGraph(Serialize::ISerializable* root)
{
    auto* timeline = dynamic_cast<Timeline::Object*>(root);
    if (!timeline)
        return;
    std::set<Media::File const*> files;
    for (auto const& placement : timeline->clips) {
        files.insert(placement.first->file);
        delete placement.first->preview;
        delete placement.first;
    }
    for (Media::File const* file : files)
        delete file;
    delete timeline;
}

void load(QString const& path)
{
    if (State::GetBundleVersion(path) < State::GetSupportedMinVersion())
        std::abort();
    Serialize::ObjectStorage storage;
    Serialize::ISerializable* root = nullptr;
    {
        State::DeserializeHolder holder(path, storage);
        static_cast<Serialize::IDeserializer&>(holder) & root;
    }
    if (dynamic_cast<Timeline::Object*>(root) == nullptr
        || dynamic_cast<Timeline::Object*>(root)->clips.size() != kClips)
        std::abort();
    freeGraph(root);
}

QString currentBundle()
{
    static QString const path = [] {
        QString const p = folder().filePath(QStringLiteral("current.kwp"));
        if (!State::WriteBundle(p, &project().timeline))
            std::abort();
        return p;
    }();
    return path;
}

using Entries = std::vector<std::pair<QString, QByteArray>>;

Entries readEntries(QString const& path)
{
    Entries entries;
    QuaZip zip(path);
    zip.open(QuaZip::mdUnzip);
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        file.open(QIODevice::ReadOnly);
        entries.emplace_back(zip.getCurrentFileName(), file.readAll());
        file.close();
    }
    return entries;
}

void writeEntries(QString const& path, Entries const& entries)
{
    QuaZip zip(path);
    zip.open(QuaZip::mdCreate);
    for (auto const& entry : entries) {
        QuaZipFile file(&zip);
        file.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.first), nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION);
        file.write(entry.second);
        file.close();
    }
    zip.close();
}

// The same project as it was stored under version 2: track ordinals, previews as images of the clip,
// whole transition lengths, rotation angles, no stabilization or crop fields.
QString version2Bundle()
{
    static QString const path = [] {
        Entries entries;
        entries.emplace_back(QStringLiteral("versions.xml"),
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<versions>\n    <project file=\"project.xml\" "
                       "version=\"2\"/>\n</versions>\n"));
        QString predeclarations;
        QString objects;
        int entry = 0;
        qint64 record = 1000000;
        auto declare = [&](qint64 oid, QString const& type, qint64 poid, QString const& refs = QString(),
                           int refCount = 0) {
            predeclarations += QStringLiteral(
                "<Item type=\"Item\" index=\"%1\"><Data type=\"Predeclare\" objectId=\"%2\">"
                "<typeName type=\"String\" value=\"%3\"/><oid type=\"ObjectRef\" value=\"%4\"/>"
                "<poid type=\"ObjectRef\" value=\"%5\"/><refs type=\"Array\" size=\"%6\">%7</refs></Data></Item>\n")
                                   .arg(QString::number(++entry), QString::number(++record), type, QString::number(oid),
                                       QString::number(poid), QString::number(refCount), refs);
        };
        QString timings;
        QString timingRefs;
        for (int i = 0; i < kClips; ++i) {
            qint64 const clipId = 100 + i;
            qint64 const timingId = 10000 + i;
            bool const audio = i % 3 == 2;
            timings += QStringLiteral(
                "<Item type=\"Item\" index=\"%1\"><Key type=\"ObjectRef\" value=\"%2\"/>"
                "<Value type=\"Timeline::ClipTiming\" objectId=\"%3\"><track type=\"int32_t\" value=\"%4\"/>"
                "<trackLevel type=\"int32_t\" value=\"0\"/><timestamp type=\"int64_t\" value=\"%5\"/>"
                "<sourceDuration type=\"int64_t\" value=\"%6\"/><sourcePosition type=\"int64_t\" value=\"0\"/>"
                "<duration type=\"int64_t\" value=\"5000\"/><transitionDuration type=\"int64_t\" value=\"%7\"/>"
                "<fadeInDuraion type=\"int64_t\" value=\"0\"/><fadeOutDuraion type=\"int64_t\" value=\"0\"/>"
                "<reversed type=\"bool\" value=\"0\"/></Value></Item>\n")
                           .arg(QString::number(i + 1), QString::number(clipId), QString::number(timingId),
                               QString::number(audio ? 3 : 1), QString::number(i * 5000LL), QString::number(10000 + i),
                               QString::number(audio ? 0 : 200));
            timingRefs
                += QStringLiteral("<Item type=\"Item\" index=\"%1\"><Data type=\"ObjectRef\" value=\"%2\"/></Item>")
                       .arg(i + 1)
                       .arg(timingId);
        }
        declare(2, QStringLiteral("Timeline::Object"), 0, timingRefs, kClips);
        for (int i = 0; i < kClips; ++i)
            declare(10000 + i, QStringLiteral("Timeline::ClipTiming"), 2);
        objects += QStringLiteral(
            "<RootObject type=\"Timeline::Object\" objectId=\"2\"><clips type=\"Array\" size=\"%1\">%2"
            "</clips><links type=\"Array\" size=\"0\"/></RootObject>\n")
                       .arg(QString::number(kClips), timings);
        for (int i = 0; i < kClips; ++i) {
            qint64 const clipId = 100 + i;
            QString preview = QStringLiteral("empty");
            if (i < kImages) {
                preview = QStringLiteral("images/") + QUuid::createUuid().toString() + QStringLiteral(".png");
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                picture(quint32(i)).save(&buffer, "PNG");
                entries.emplace_back(preview, png);
            }
            objects += QStringLiteral(
                "<RootObject type=\"Timeline::Clip\" objectId=\"%1\"><timeline type=\"ObjectRef\" value=\"2\"/>"
                "<type type=\"int32_t\" value=\"%2\"/><name type=\"StringPtr\" value=\"clip %3\" isNull=\"0\"/>"
                "<enabled type=\"bool\" value=\"1\"/><preview type=\"ImageRef\" ref=\"%4\"/>"
                "<file type=\"ObjectRef\" value=\"%5\"/><volume type=\"int32_t\" value=\"100\"/>"
                "<sourceDuration type=\"int64_t\" value=\"%6\"/><effects type=\"Array\" size=\"0\"/>"
                "<angle type=\"int32_t\" value=\"0\"/><mediaTrack type=\"int32_t\" value=\"0\"/></RootObject>\n")
                           .arg(QString::number(clipId), QString::number(i % 3 == 2 ? 2 : 1), QString::number(i),
                               preview, QString::number(50 + i % 20), QString::number(10000 + i));
            declare(clipId, QStringLiteral("Timeline::Clip"), 0);
        }
        for (int i = 0; i < 20; ++i) {
            objects += QStringLiteral(
                "<RootObject type=\"File\" objectId=\"%1\"><path type=\"StringPtr\" value=\"/media/clip-%2.mp4\" "
                "isNull=\"0\"/></RootObject>\n")
                           .arg(50 + i)
                           .arg(i);
            declare(50 + i, QStringLiteral("File"), 0);
        }
        QString const archive = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Archive>\n"
            "<RootObject type=\"Predeclarator\" objectId=\"1\"><predeclarations type=\"Array\" size=\"%1\">\n%2"
            "</predeclarations></RootObject>\n%3<RootRef type=\"ObjectRef\" value=\"2\"/>\n</Archive>\n")
                                    .arg(QString::number(entry), predeclarations, objects);
        entries.emplace_back(QStringLiteral("project.xml"), archive.toUtf8());
        QString const p = folder().filePath(QStringLiteral("version2.kwp"));
        writeEntries(p, entries);
        return p;
    }();
    return path;
}

// A first save: every picture is encoded.
void BM_SaveProjectCold(benchmark::State& state)
{
    QString const path = folder().filePath(QStringLiteral("save.kwp"));
    for (auto _ : state) {
        state.PauseTiming();
        project().refreshPictures();
        state.ResumeTiming();
        if (!State::WriteBundle(path, &project().timeline))
            state.SkipWithError("write failed");
    }
}

// Saving again (autosave): the pictures have not changed since the last save.
void BM_SaveProject(benchmark::State& state)
{
    QString const path = folder().filePath(QStringLiteral("save.kwp"));
    for (auto _ : state) {
        if (!State::WriteBundle(path, &project().timeline))
            state.SkipWithError("write failed");
    }
}

void BM_ZipFloorWrite(benchmark::State& state)
{
    Entries const entries = readEntries(currentBundle());
    QString const path = folder().filePath(QStringLiteral("floor.zip"));
    for (auto _ : state)
        writeEntries(path, entries);
}

void BM_LoadProject(benchmark::State& state)
{
    QString const path = currentBundle();
    for (auto _ : state)
        load(path);
}

void BM_ZipFloorRead(benchmark::State& state)
{
    QString const path = currentBundle();
    for (auto _ : state)
        benchmark::DoNotOptimize(readEntries(path));
}

// The floor of loading: one pass of Qt's stream reader over the archive text, attributes included.
void BM_StreamReaderFloor(benchmark::State& state)
{
    QByteArray archive;
    for (auto const& entry : readEntries(currentBundle())) {
        if (entry.first == QLatin1String("project.xml"))
            archive = entry.second;
    }
    if (archive.isEmpty()) {
        state.SkipWithError("no archive");
        return;
    }
    for (auto _ : state) {
        QXmlStreamReader reader(archive);
        long long attributes = 0;
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement)
                attributes += reader.attributes().size();
        }
        if (reader.hasError())
            state.SkipWithError("archive does not parse");
        benchmark::DoNotOptimize(attributes);
    }
    state.counters["archive_MB"] = double(archive.size()) / 1e6;
}

void BM_LoadVersion2Project(benchmark::State& state)
{
    QString const path = version2Bundle();
    for (auto _ : state)
        load(path);
}

BENCHMARK(BM_SaveProjectCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipFloorWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipFloorRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamReaderFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadVersion2Project)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Pictures are pixmaps, which need a GUI application.
    QGuiApplication application(argc, argv);
    char const* const shares = "the zip and stream reader rows neither write the project's text from its clips nor "
                               "build clips from it: shares of the work, not a floor";
    return BenchSupport::runRounds(argc, argv, {},
        {{"BM_SaveProjectCold", shares}, {"BM_SaveProject", shares}, {"BM_LoadProject", shares},
            {"BM_LoadVersion2Project", shares}},
        1);
}
