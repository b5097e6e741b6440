// Writes and reads back an archive of a timeline-like graph: a root holding a map of 10,000 small
// records of about ten fields, a tenth of them shared through "link" pointers. The raw floor is
// QXmlStreamWriter/QXmlStreamReader producing and scanning the same elements with no model.

#include "PubSub/Object.h"
#include "Serialize/Archive.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/IFormatter.h"
#include "Serialize/IParser.h"
#include "Serialize/ISerializer.h"
#include "Serialize/LocalContentExtractor.h"
#include "Serialize/LocalContentReceiver.h"
#include "Serialize/ObjectFactory.h"
#include "Serialize/ObjectStorage.h"
#include "Serialize/XMLHelper.h"
#include "Serialize/XmlArchive.h"
#include "Types/String.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <malloc.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Bench {

class Item : public virtual Serialize::ISerializable, public virtual PubSub::Object
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override { return new Item; }
    };
    std::string GetNameInArchive() const override { return "Bench::Item"; }
    void Serialize(Serialize::ISerializer& s) const override { Serialize::SerializeRecord(*this, s); }
    void Deserialize(Serialize::IDeserializer& d) override { Serialize::DeserializeRecord(*this, d); }
    void Logging(Serialize::ILogger& l) const override { Serialize::LogRecord(*this, l); }

    template <class Archive> void InteractionWithArchive(Archive& a)
    {
        Serialize::field(a, "type", type);
        Serialize::field(a, "track", track);
        Serialize::field(a, "timestamp", timestamp);
        Serialize::field(a, "duration", duration);
        Serialize::field(a, "sourcePosition", sourcePosition);
        Serialize::field(a, "volume", volume);
        Serialize::field(a, "enabled", enabled);
        Serialize::field(a, "label", label);
        Serialize::field(a, "name", name);
        Serialize::field(a, "link", link);
    }

    int type = 1;
    int track = 16;
    long long timestamp = 0;
    long long duration = 4000;
    long long sourcePosition = 0;
    double volume = 1.0;
    bool enabled = true;
    std::string label;
    Types::String const* name = nullptr;
    Item const* link = nullptr;
};

class Root : public virtual Serialize::ISerializable, public virtual PubSub::Object
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override { return new Root; }
    };
    std::string GetNameInArchive() const override { return "Bench::Root"; }
    void Serialize(Serialize::ISerializer& s) const override { Serialize::SerializeRecord(*this, s); }
    void Deserialize(Serialize::IDeserializer& d) override { Serialize::DeserializeRecord(*this, d); }
    void Logging(Serialize::ILogger& l) const override { Serialize::LogRecord(*this, l); }

    template <class Archive> void InteractionWithArchive(Archive& a) { Serialize::field(a, "items", items); }

    std::map<long long, Item const*> items;
};

Serialize::Registrator const s_item("Bench::Item", new Item::Creator);
Serialize::Registrator const s_root("Bench::Root", new Root::Creator);

constexpr int kItems = 10000;

struct Graph
{
    Graph()
    {
        names.reserve(kItems / 5);
        for (int i = 0; i < kItems; ++i) {
            auto item = std::make_unique<Item>();
            item->track = 16 * (1 + i % 6);
            item->timestamp = i * 4000LL;
            item->sourcePosition = (i * 37) % 100000;
            item->volume = 0.25 + (i % 7) * 0.125;
            item->enabled = i % 3 != 0;
            item->label = "clip " + std::to_string(i);
            if (i % 5 == 0) {
                names.emplace_back(QStringLiteral("Clip name %1").arg(i));
                item->name = &names.back();
            }
            // Groups of ten share their first record.
            item->link = i % 10 == 0 ? nullptr : items[i - i % 10].get();
            root.items.emplace(i * 4000LL, item.get());
            items.push_back(std::move(item));
        }
    }
    std::vector<Types::String> names;
    std::vector<std::unique_ptr<Item>> items;
    Root root;
};

Graph const& graph()
{
    static Graph const g;
    return g;
}

QByteArray writeArchive(Serialize::ISerializable const* root)
{
    QMap<QString, QByteArray> contents;
    QByteArray bytes;
    Serialize::LocalContentReceiver receiver(contents);
    std::unique_ptr<Serialize::IFormatter> formatter(Serialize::MakeFormatter(bytes, receiver));
    std::unique_ptr<Serialize::ISerializer> writer(Serialize::ISerializer::MakeSerializer(*formatter));
    (*writer) & root;
    writer.reset();
    formatter.reset();
    return bytes;
}

struct ReadResult
{
    std::unique_ptr<Serialize::ObjectStorage> storage;
    Root* root = nullptr;
    ~ReadResult()
    {
        if (!root)
            return;
        std::map<Item const*, bool> seen;
        for (auto const& entry : root->items)
            seen[entry.second] = true;
        for (auto const& entry : seen)
            delete entry.first;
        delete root;
    }
};

std::unique_ptr<ReadResult> readArchive(QByteArray const& bytes)
{
    auto result = std::make_unique<ReadResult>();
    result->storage = std::make_unique<Serialize::ObjectStorage>();
    QMap<QString, QByteArray> const contents;
    Serialize::LocalContentExtractor extractor(contents);
    std::unique_ptr<Serialize::IParser> parser(Serialize::MakeParser(bytes, extractor, *result->storage));
    std::unique_ptr<Serialize::IDeserializer> reader(Serialize::IDeserializer::MakeDeserializer(*parser));
    Serialize::ISerializable* root = nullptr;
    (*reader) & root;
    result->root = dynamic_cast<Root*>(root);
    return result;
}

// The same elements as the archive writer produces, written straight from the data.
class RawWriter
{
public:
    explicit RawWriter(QByteArray& bytes)
        : w(&bytes)
    {
        w.setAutoFormatting(true);
        w.setCodec("UTF-8");
        w.writeStartDocument();
        w.writeStartElement(QStringLiteral("Archive"));
    }
    ~RawWriter() { w.writeEndDocument(); }

    void value(QString const& name, QString const& type, QString const& text)
    {
        w.writeEmptyElement(name);
        w.writeAttribute(sType, type);
        w.writeAttribute(sValue, text);
    }
    void start(QString const& name, QString const& type, QString const& attribute, QString const& text)
    {
        w.writeStartElement(name);
        w.writeAttribute(sType, type);
        w.writeAttribute(attribute, text);
    }
    void end() { w.writeEndElement(); }

    void predeclare(int index, unsigned long long entryId, QString const& type, unsigned long long oid)
    {
        start(sItem, sItem, sIndex, QString::number(index));
        start(
            QStringLiteral("Data"), QStringLiteral("Predeclare"), QStringLiteral("objectId"), QString::number(entryId));
        value(QStringLiteral("typeName"), QStringLiteral("String"), type);
        value(QStringLiteral("oid"), sRef, QString::number(oid));
        value(QStringLiteral("poid"), sRef, QStringLiteral("0"));
        start(QStringLiteral("refs"), QStringLiteral("Array"), QStringLiteral("size"), QStringLiteral("0"));
        end();
        end();
        end();
    }

    void item(Item const& item)
    {
        start(QStringLiteral("RootObject"), QStringLiteral("Bench::Item"), QStringLiteral("objectId"),
            QString::number(item.id));
        value(QStringLiteral("type"), QStringLiteral("int32_t"), QString::number(item.type));
        value(QStringLiteral("track"), QStringLiteral("int32_t"), QString::number(item.track));
        value(QStringLiteral("timestamp"), QStringLiteral("int64_t"), QString::number(item.timestamp));
        value(QStringLiteral("duration"), QStringLiteral("int64_t"), QString::number(item.duration));
        value(QStringLiteral("sourcePosition"), QStringLiteral("int64_t"), QString::number(item.sourcePosition));
        value(QStringLiteral("volume"), QStringLiteral("double"), XMLHelper::Value2String(item.volume));
        w.writeAttribute(QStringLiteral("binaryData"), XMLHelper::DoubleToBinary(item.volume));
        value(QStringLiteral("enabled"), QStringLiteral("bool"),
            item.enabled ? QStringLiteral("1") : QStringLiteral("0"));
        value(QStringLiteral("label"), QStringLiteral("String"), QString::fromStdString(item.label));
        w.writeEmptyElement(QStringLiteral("name"));
        w.writeAttribute(sType, QStringLiteral("StringPtr"));
        w.writeAttribute(QStringLiteral("isNull"), item.name ? QStringLiteral("0") : QStringLiteral("1"));
        if (item.name)
            w.writeAttribute(sValue, *item.name);
        value(QStringLiteral("link"), sRef, QString::number(item.link ? item.link->id : 0));
        end();
    }

    QXmlStreamWriter w;
    QString const sType {QStringLiteral("type")};
    QString const sValue {QStringLiteral("value")};
    QString const sItem {QStringLiteral("Item")};
    QString const sIndex {QStringLiteral("index")};
    QString const sRef {QStringLiteral("ObjectRef")};
};

QByteArray writeRaw(Graph const& g)
{
    QByteArray bytes;
    RawWriter raw(bytes);
    raw.start(
        QStringLiteral("RootObject"), QStringLiteral("Predeclarator"), QStringLiteral("objectId"), QStringLiteral("1"));
    raw.start(QStringLiteral("predeclarations"), QStringLiteral("Array"), QStringLiteral("size"),
        QString::number(kItems + 1));
    raw.predeclare(1, 2, QStringLiteral("Bench::Root"), g.root.id);
    int index = 2;
    for (auto const& item : g.items)
        raw.predeclare(index++, item->id + 100000, QStringLiteral("Bench::Item"), item->id);
    raw.end();
    raw.end();
    raw.start(QStringLiteral("RootObject"), QStringLiteral("Bench::Root"), QStringLiteral("objectId"),
        QString::number(g.root.id));
    raw.start(QStringLiteral("items"), QStringLiteral("Array"), QStringLiteral("size"), QString::number(kItems));
    index = 1;
    for (auto const& entry : g.root.items) {
        raw.start(raw.sItem, raw.sItem, raw.sIndex, QString::number(index++));
        raw.value(QStringLiteral("Key"), QStringLiteral("int64_t"), QString::number(entry.first));
        raw.value(QStringLiteral("Value"), raw.sRef, QString::number(entry.second->id));
        raw.end();
    }
    raw.end();
    raw.end();
    for (auto const& item : g.items)
        raw.item(*item);
    raw.value(QStringLiteral("RootRef"), raw.sRef, QString::number(g.root.id));
    return bytes;
}

long long scanRaw(QXmlStreamReader& reader)
{
    long long total = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            total += reader.name().size();
            for (QXmlStreamAttribute const& attribute : reader.attributes())
                total += attribute.value().size();
        }
    }
    return total;
}

long long scanRaw(QByteArray const& bytes)
{
    QXmlStreamReader reader(bytes);
    return scanRaw(reader);
}

// The archive parser reads through a device; so does this variant of the floor.
long long scanRawDevice(QByteArray const& bytes)
{
    QBuffer input;
    input.setData(bytes);
    input.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&input);
    return scanRaw(reader);
}

long long statusKb(char const* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(std::string(key).size()));
    }
    return -1;
}

void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace Bench

using namespace Bench;

static void BM_ArchiveWrite(benchmark::State& state)
{
    Graph const& g = graph();
    std::size_t size = 0;
    for (auto _ : state) {
        QByteArray const bytes = writeArchive(&g.root);
        size = static_cast<std::size_t>(bytes.size());
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetItemsProcessed(state.iterations() * (kItems + 1));
    state.counters["doc_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_ArchiveWrite)->Unit(benchmark::kMillisecond);

static void BM_RawWrite(benchmark::State& state)
{
    Graph const& g = graph();
    std::size_t size = 0;
    for (auto _ : state) {
        QByteArray const bytes = writeRaw(g);
        size = static_cast<std::size_t>(bytes.size());
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetItemsProcessed(state.iterations() * (kItems + 1));
    state.counters["doc_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond);

static void BM_ArchiveRead(benchmark::State& state)
{
    QByteArray const bytes = writeArchive(&graph().root);
    for (auto _ : state) {
        std::unique_ptr<ReadResult> result = readArchive(bytes);
        if (!result->root || result->root->items.size() != kItems)
            state.SkipWithError("archive did not read back");
        state.PauseTiming();
        result.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (kItems + 1));
}
BENCHMARK(BM_ArchiveRead)->Unit(benchmark::kMillisecond);

static void BM_RawRead(benchmark::State& state)
{
    QByteArray const bytes = writeArchive(&graph().root);
    for (auto _ : state)
        benchmark::DoNotOptimize(scanRaw(bytes));
    state.SetItemsProcessed(state.iterations() * (kItems + 1));
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);

static void BM_RawReadDevice(benchmark::State& state)
{
    QByteArray const bytes = writeArchive(&graph().root);
    for (auto _ : state)
        benchmark::DoNotOptimize(scanRawDevice(bytes));
    state.SetItemsProcessed(state.iterations() * (kItems + 1));
}
BENCHMARK(BM_RawReadDevice)->Unit(benchmark::kMillisecond);

// Peak resident memory added while one archive is read, against the document and the graph.
static void BM_ArchiveReadMemory(benchmark::State& state)
{
    QByteArray const bytes = writeArchive(&graph().root);
    double peakKb = 0;
    double graphKb = 0;
    for (auto _ : state) {
        malloc_trim(0);
        long long const before = statusKb("VmRSS:");
        resetPeak();
        std::unique_ptr<ReadResult> result = readArchive(bytes);
        long long const peak = statusKb("VmHWM:");
        malloc_trim(0);
        long long const after = statusKb("VmRSS:");
        peakKb = static_cast<double>(peak - before);
        graphKb = static_cast<double>(after - before);
        state.PauseTiming();
        result.reset();
        state.ResumeTiming();
    }
    double const docKb = bytes.size() / 1024.0;
    state.counters["doc_kB"] = docKb;
    state.counters["peak_read_kB"] = peakKb;
    state.counters["graph_kB"] = graphKb;
    state.counters["peak_over_3doc_plus_graph"] = peakKb / (3 * docKb + graphKb);
}
BENCHMARK(BM_ArchiveReadMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
