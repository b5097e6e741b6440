// Content packages. Deploying a 200 MB package of 2,000 files through the deployer and the task
// controller, side by side with the unzip tool extracting the same file into a fresh folder. Loading 50 and
// 200 deployed packages of 20 title presets each at start-up, side by side with reading the same 1,000 and
// 4,000 preset bundles alone, with nothing registered: four times the packages should cost four times the
// time on both sides. Each side reports its own peak memory; three rounds each, for their median.

#include "Bundle/PresetBundle.h"
#include "EditorCollection/Container.h"
#include "EditorCollection/Controller.h"
#include "EditorCollection/View.h"
#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "Package/Controller.h"
#include "Package/DeployRequest.h"
#include "Package/Object.h"
#include "Package/PackageDescription.h"
#include "Package/StorageUpdateRequest.h"
#include "PersistentCollection/PersistentItem.h"
#include "PersistentCollection/PersistentItemController.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Serialize/IContentReceiver.h"
#include "Serialize/IFormatter.h"
#include "Serialize/ISerializer.h"
#include "Serialize/XmlArchive.h"
#include "Settings.h"
#include "Task/Controller.h"
#include "Types/Image.h"

#include <libApplication/Application.h>
#include <libApplication/LookAndFeelManager.h>

#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include "BenchSupport.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <malloc.h>

namespace {

int const kDeployFiles = 2000;
int const kDeployFileBytes = 100 * 1000;
int const kPresetsPerPackage = 20;

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// A memory figure of this process from its status, in KiB: "VmHWM" the peak since the last reset,
// "VmRSS" what is resident now.
long statusKiB(QByteArray const& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray const& line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toLong();
    }
    return 0;
}

long peakKiB()
{
    return statusKiB("VmHWM");
}

long currentKiB()
{
    return statusKiB("VmRSS");
}

// The peak is reset to what is resident now, so that the next peak is the measured work's own.
void resetPeak()
{
    // Memory freed by earlier rounds goes back first, or the next round would reuse it unseen.
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QByteArray descriptor(QString const& uuid)
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n<versions>\n    <project file=\"config.xml\" version=\"1\"/>\n"
                          "    <additionals>\n        <uuid>%1</uuid>\n    </additionals>\n</versions>\n")
        .arg(uuid)
        .toUtf8();
}

class NoContent : public Serialize::IContentReceiver
{
public:
    QString const& PutImage(Types::Image const*) override { return m_empty; }
    QString const& PutBlob(Types::Blob const*) override { return m_empty; }

private:
    QString const m_empty = QStringLiteral("empty");
};

QByteArray archive(Package::Object const& package)
{
    QByteArray bytes;
    NoContent receiver;
    std::unique_ptr<Serialize::IFormatter> formatter(Serialize::MakeFormatter(bytes, receiver));
    std::unique_ptr<Serialize::ISerializer> writer(Serialize::ISerializer::MakeSerializer(*formatter));
    *writer& static_cast<Serialize::ISerializable const*>(&package);
    writer.reset();
    formatter.reset();
    return bytes;
}

void writeFile(QString const& path, QByteArray const& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Half of the files are media-like noise, half are markup that compresses well.
QByteArray fileBody(int index)
{
    QByteArray bytes(kDeployFileBytes, '\0');
    if (index % 2 == 0) {
        QRandomGenerator random(quint32(index + 1));
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), kDeployFileBytes / 4);
    } else {
        QByteArray const line = QStringLiteral("<path d=\"M %1 0 L 10 %1 Z\" fill=\"#%2\"/>\n")
                                    .arg(index)
                                    .arg(index * 7919 % 0xffffff, 6, 16, QLatin1Char('0'))
                                    .toUtf8();
        for (int at = 0; at < kDeployFileBytes; at += line.size())
            bytes.replace(at, qMin(line.size(), kDeployFileBytes - at), line.left(kDeployFileBytes - at));
    }
    return bytes;
}

QString const& bigPackage()
{
    static QString const path = [] {
        QString const file = scratch().filePath(QStringLiteral("big.vpack"));
        QuaZip zip(file);
        if (!zip.open(QuaZip::mdCreate))
            throw std::runtime_error("cannot create the package");
        auto add = [&zip](QString const& name, QByteArray const& bytes) {
            QuaZipFile entry(&zip);
            if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(name)) || entry.write(bytes) != bytes.size())
                throw std::runtime_error("cannot write the package");
            entry.close();
        };
        add(QStringLiteral("version.xml"), descriptor(QStringLiteral("big-package")));
        add(QStringLiteral("config.xml"), archive(Package::Object()));
        for (int i = 0; i < kDeployFiles; ++i)
            add(QStringLiteral("media/%1/file-%2.bin").arg(i / 100).arg(i), fileBody(i));
        zip.close();
        return file;
    }();
    return path;
}

int countFiles(QString const& folder)
{
    int count = 0;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++count;
    return count;
}

// Tells when the deployer has asked the package controller to look again.
class UpdateWitness : public PubSub::Subscriber<Package::StorageUpdateRequest>
{
public:
    UpdateWitness()
        : PubSub::Agent("PackagesBench::UpdateWitness")
    {
        subscribeAll(typeid(Package::Object).name());
    }
    ~UpdateWitness() override { unsubscribeAll(typeid(Package::Object).name()); }
    void notify(Package::StorageUpdateRequest const&) override { ++updates; }

    int updates = 0;
};

class DeployPublisher : public PubSub::Publisher<Package::DeployRequest>
{
public:
    DeployPublisher()
        : PubSub::Agent("PackagesBench::DeployPublisher")
    { }
    void deploy(QString const& path) { publish(Package::DeployRequest({Types::String(path)})); }
};

void BM_DeployPackage(benchmark::State& state)
{
    QString const package = bigPackage();
    QString const data = scratch().filePath(QStringLiteral("deploy-data"));
    qputenv("XDG_DATA_HOME", data.toUtf8());
    Task::Controller tasks;
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(data).removeRecursively();
        // A controller of its own each time: the one before took the package's uuid as loaded.
        auto controller = std::make_unique<Package::Controller>();
        UpdateWitness witness;
        DeployPublisher publisher;
        QCoreApplication::processEvents();
        resetPeak();
        long const before = currentKiB();
        state.ResumeTiming();
        publisher.deploy(package);
        while (witness.updates == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        state.PauseTiming();
        peak = std::max(peak, peakKiB() - before);
        if (countFiles(Package::deployedDirPath(QStringLiteral("big-package"))) != kDeployFiles + 2)
            state.SkipWithError("the package was not deployed whole");
        controller.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = double(peak) / 1024.0;
    state.SetBytesProcessed(state.iterations() * qint64(kDeployFiles) * kDeployFileBytes);
}

// The unzip tool, quiet and overwriting, into a fresh folder: its fastest form for one archive, with its own
// peak memory.
void BM_UnzipTool(benchmark::State& state)
{
    std::string const package = QFile::encodeName(bigPackage()).toStdString();
    QString const target = scratch().filePath(QStringLiteral("unzip-out"));
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(target).removeRecursively();
        state.ResumeTiming();
        BenchSupport::ProcessRun const run
            = BenchSupport::runMeasured({"unzip", "-qq", "-o", package, "-d", QFile::encodeName(target).toStdString()});
        state.PauseTiming();
        peak = std::max(peak, long(run.peakMB * 1024));
        bool const failed = !run.ok;
        state.ResumeTiming();
        if (failed) {
            state.SkipWithError("unzip failed");
            break;
        }
    }
    state.counters["peak_MiB"] = double(peak) / 1024.0;
    state.SetBytesProcessed(state.iterations() * qint64(kDeployFiles) * kDeployFileBytes);
}

// Deployed packages of 20 title presets each, as the deployer leaves them; one data folder per count.
QString deployedPackages(int count)
{
    static std::map<int, QString> made;
    auto const found = made.find(count);
    if (found != made.end())
        return found->second;
    {
        QString const root = scratch().filePath(QStringLiteral("load-data-%1").arg(count));
        qputenv("XDG_DATA_HOME", root.toUtf8());
        QString const packages = Settings::packageDeploymentPath();
        QImage picture(160, 90, QImage::Format_RGB32);
        for (int p = 0; p < count; ++p) {
            QString const uuid = QStringLiteral("package-%1").arg(p);
            QString const folder = QDir(packages).filePath(uuid);
            writeFile(QDir(folder).filePath(QStringLiteral("version.xml")), descriptor(uuid));
            Package::Object package;
            package.overlays.emplace_back();
            Package::CollectionAddOn& addOn = package.overlays.back();
            addOn.contentPath = "presets";
            addOn.category2collection = {{"package " + std::to_string(p), "Sticker"}};
            writeFile(QDir(folder).filePath(QStringLiteral("config.xml")), archive(package));
            for (int i = 0; i < kPresetsPerPackage; ++i) {
                picture.fill(QColor::fromHsv((p * 20 + i) % 360, 200, 200));
                Types::Image const preview(QPixmap::fromImage(picture));
                Overlay::Preset preset;
                preset.tag = QStringLiteral("sticker-%1-%2").arg(p).arg(i).toStdString();
                preset.items.emplace_back();
                preset.items.back().text = "<svg xmlns=\"http://www.w3.org/2000/svg\"><circle r=\"4\"/></svg>";
                EditorCollection::PersistentItem<Overlay::Preset> item;
                item.item = &preset;
                item.preview = &preview;
                item.categories = {"package " + std::to_string(p)};
                if (!Bundle::store(QDir(folder).filePath(QStringLiteral("presets/%1").arg(i)), &item))
                    throw std::runtime_error("cannot store a preset");
            }
        }
        return made[count] = root;
    }
}

// The overlay collections that the catalogue pages open before anything registers.
class Collections : public EditorCollection::View<Overlay::Preset>
{
public:
    Collections()
    {
        for (std::string const& id : {std::string("Title"), std::string("Callout"), std::string("Sticker")}) {
            auto* container = new EditorCollection::Container<Overlay::Preset>;
            container->collectionId = id;
            doAdd(container, false);
            m_opened.push_back(container);
        }
    }
    ~Collections() override
    {
        for (auto* container : m_opened) {
            if (knows(container))
                doRemove(container);
        }
    }
    std::size_t items(int which) const { return m_opened[std::size_t(which)]->items.size(); }

private:
    std::vector<EditorCollection::Container<Overlay::Preset>*> m_opened;
};

void BM_PackageStartUpLoad(benchmark::State& state)
{
    int const packages = int(state.range(0));
    qputenv("XDG_DATA_HOME", deployedPackages(packages).toUtf8());
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto collections = std::make_unique<EditorCollection::Controller<Overlay::Preset>>();
        auto bundles = std::make_unique<EditorCollection::PersistentItemController<Overlay::Preset>>();
        auto browsers = std::make_unique<Collections>();
        auto controller = std::make_unique<Package::Controller>();
        resetPeak();
        long const before = currentKiB();
        state.ResumeTiming();
        controller->load();
        state.PauseTiming();
        peak = std::max(peak, peakKiB() - before);
        if (browsers->items(2) != std::size_t(packages * kPresetsPerPackage))
            state.SkipWithError("not every preset was registered");
        controller.reset();
        browsers.reset();
        bundles.reset();
        collections.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = double(peak) / 1024.0;
    state.SetItemsProcessed(state.iterations() * packages * kPresetsPerPackage);
}

// The floor: the same bundles read one by one, and nothing else.
void BM_PresetBundlesAlone(benchmark::State& state)
{
    int const packages = int(state.range(0));
    qputenv("XDG_DATA_HOME", deployedPackages(packages).toUtf8());
    QStringList folders;
    for (int p = 0; p < packages; ++p) {
        for (int i = 0; i < kPresetsPerPackage; ++i)
            folders.append(QDir(Settings::packageDeploymentPath())
                               .filePath(QStringLiteral("package-%1/presets/%2").arg(p).arg(i)));
    }
    long peak = 0;
    for (auto _ : state) {
        std::vector<EditorCollection::PersistentItem<Overlay::Preset>*> loaded;
        loaded.reserve(std::size_t(folders.size()));
        resetPeak();
        long const before = currentKiB();
        for (QString const& folder : folders) {
            EditorCollection::PersistentItem<Overlay::Preset>* item = nullptr;
            if (Bundle::load(folder, item))
                loaded.push_back(item);
        }
        state.PauseTiming();
        peak = std::max(peak, peakKiB() - before);
        if (loaded.size() != std::size_t(folders.size()))
            state.SkipWithError("a preset did not load");
        for (auto* item : loaded) {
            delete item->item;
            delete item->preview;
            delete item;
        }
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = double(peak) / 1024.0;
    state.SetItemsProcessed(state.iterations() * folders.size());
}

BENCHMARK(BM_DeployPackage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(3);
BENCHMARK(BM_UnzipTool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(3);
BENCHMARK(BM_PackageStartUpLoad)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);
BENCHMARK(BM_PresetBundlesAlone)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    Vorlix::App::Application::SetLookAndFeel(std::make_shared<Vorlix::App::LookAndFeelManager>());
    return BenchSupport::runBenchmarks(argc, argv);
}
