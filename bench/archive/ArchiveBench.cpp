// Writes and reads back an archive of a timeline-like graph: a root holding a map of 10,000 small
// records of about ten fields, a tenth of them shared through "link" pointers, in rounds that end with each
// side's ratio to its floor. The floor of writing is QXmlStreamWriter producing the same elements straight from
// the data; the floor of reading is QXmlStreamReader building the same graph from the same document in one pass.
// The raw reads only scan the document: what the tokenizer alone costs.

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

#include "Rounds.h"

#include <algorithm>

#include <QBuffer>
#include <QByteArray>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <malloc.h>

#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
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

// The same elements as the archive writer produces, appended as text straight from the data, one element a line.
class RawWriter
{
public:
    explicit RawWriter(QByteArray& bytes)
        : out(bytes)
    {
        out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Archive>";
    }
    ~RawWriter() { out += "\n</Archive>\n"; }

    // <name type="type" value="text"/>, with `more` before the end of the tag.
    void value(int depth, char const* name, char const* type, QByteArray const& text, QByteArray const& more = {})
    {
        head(depth, name, type, "value", text);
        out += more;
        out += "/>";
    }
    void start(int depth, char const* name, char const* type, char const* attribute, QByteArray const& text)
    {
        head(depth, name, type, attribute, text);
        out += '>';
    }
    void end(int depth, char const* name)
    {
        line(depth);
        out += "</";
        out += name;
        out += '>';
    }

    void predeclare(int index, unsigned long long entryId, char const* type, unsigned long long oid)
    {
        start(3, "Item", "Item", "index", QByteArray::number(index));
        start(4, "Data", "Predeclare", "objectId", QByteArray::number(entryId));
        value(5, "typeName", "String", type);
        value(5, "oid", "ObjectRef", QByteArray::number(oid));
        value(5, "poid", "ObjectRef", "0");
        line(5);
        out += "<refs type=\"Array\" size=\"0\"/>";
        end(4, "Data");
        end(3, "Item");
    }

    void item(Item const& item)
    {
        start(1, "RootObject", "Bench::Item", "objectId", QByteArray::number(item.id));
        value(2, "type", "int32_t", QByteArray::number(item.type));
        value(2, "track", "int32_t", QByteArray::number(item.track));
        value(2, "timestamp", "int64_t", QByteArray::number(item.timestamp));
        value(2, "duration", "int64_t", QByteArray::number(item.duration));
        value(2, "sourcePosition", "int64_t", QByteArray::number(item.sourcePosition));
        value(2, "volume", "double", XMLHelper::Value2String(item.volume).toLatin1(),
            " binaryData=\"" + XMLHelper::DoubleToBinary(item.volume).toLatin1() + '"');
        value(2, "enabled", "bool", item.enabled ? "1" : "0");
        value(2, "label", "String", escaped(QByteArray::fromStdString(item.label)));
        line(2);
        if (item.name) {
            out += "<name type=\"StringPtr\" isNull=\"0\" value=\"";
            out += escaped(item.name->toUtf8());
            out += "\"/>";
        } else {
            out += "<name type=\"StringPtr\" isNull=\"1\"/>";
        }
        value(2, "link", "ObjectRef", QByteArray::number(item.link ? item.link->id : 0));
        end(1, "RootObject");
    }

private:
    // A new line and the start of a tag: <name type="type" attribute="text"
    void head(int depth, char const* name, char const* type, char const* attribute, QByteArray const& text)
    {
        line(depth);
        out += '<';
        out += name;
        out += " type=\"";
        out += type;
        out += "\" ";
        out += attribute;
        out += "=\"";
        out += text;
        out += '"';
    }
    void line(int depth)
    {
        out += '\n';
        out.append(4 * depth, ' ');
    }
    static QByteArray escaped(QByteArray text)
    {
        return text.replace('&', "&amp;")
            .replace('<', "&lt;")
            .replace('>', "&gt;")
            .replace('"', "&quot;")
            .replace('\t', "&#9;")
            .replace('\n', "&#10;")
            .replace('\r', "&#13;");
    }

    QByteArray& out;
};

QByteArray writeRaw(Graph const& g)
{
    QByteArray bytes;
    {
        RawWriter raw(bytes);
        unsigned long long const next = g.items.back()->id + 1;
        raw.start(1, "RootObject", "Predeclarator", "objectId", QByteArray::number(next));
        raw.start(2, "predeclarations", "Array", "size", QByteArray::number(kItems + 1));
        raw.predeclare(1, next + 1, "Bench::Root", g.root.id);
        int index = 2;
        for (auto const& item : g.items)
            raw.predeclare(index, next + index, "Bench::Item", item->id), ++index;
        raw.end(2, "predeclarations");
        raw.end(1, "RootObject");
        raw.start(1, "RootObject", "Bench::Root", "objectId", QByteArray::number(g.root.id));
        raw.start(2, "items", "Array", "size", QByteArray::number(kItems));
        index = 1;
        for (auto const& entry : g.root.items) {
            raw.start(3, "Item", "Item", "index", QByteArray::number(index++));
            raw.value(4, "Key", "int64_t", QByteArray::number(entry.first));
            raw.value(4, "Value", "ObjectRef", QByteArray::number(entry.second->id));
            raw.end(3, "Item");
        }
        raw.end(2, "items");
        raw.end(1, "RootObject");
        for (auto const& item : g.items)
            raw.item(*item);
        raw.value(1, "RootRef", "ObjectRef", QByteArray::number(g.root.id));
    }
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

// The same graph as the archive reader builds, and what it owns.
struct PlainGraph
{
    std::vector<std::unique_ptr<Item>> items;
    std::deque<Types::String> names;
    Root root;
};

// One pass over the document: an item per record with its fields read from their values, the root's map, and the
// links and the map's values resolved through the records' ids once the pass is done.
std::unique_ptr<PlainGraph> readPlain(QByteArray const& bytes)
{
    auto graph = std::make_unique<PlainGraph>();
    std::unordered_map<long long, Item*> byId;
    std::vector<std::pair<Item*, long long>> links;
    std::vector<std::pair<long long, long long>> entries; // key, record id
    QString const sType = QStringLiteral("type"), sValue = QStringLiteral("value");
    QXmlStreamReader reader(bytes);
    Item* item = nullptr;
    bool inRoot = false;
    long long key = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        QStringRef const name = reader.name();
        QXmlStreamAttributes const attributes = reader.attributes();
        QStringRef const value = attributes.value(sValue);
        if (name == QLatin1String("RootObject")) {
            QStringRef const type = attributes.value(sType);
            inRoot = type == QLatin1String("Bench::Root");
            item = nullptr;
            if (type == QLatin1String("Bench::Item")) {
                graph->items.push_back(std::make_unique<Item>());
                item = graph->items.back().get();
                byId[attributes.value(QLatin1String("objectId")).toLongLong()] = item;
            }
        } else if (item) {
            if (name == QLatin1String("type"))
                item->type = value.toInt();
            else if (name == QLatin1String("track"))
                item->track = value.toInt();
            else if (name == QLatin1String("timestamp"))
                item->timestamp = value.toLongLong();
            else if (name == QLatin1String("duration"))
                item->duration = value.toLongLong();
            else if (name == QLatin1String("sourcePosition"))
                item->sourcePosition = value.toLongLong();
            else if (name == QLatin1String("volume"))
                item->volume = value.toDouble();
            else if (name == QLatin1String("enabled"))
                item->enabled = value == QLatin1String("1");
            else if (name == QLatin1String("label"))
                item->label = value.toString().toStdString();
            else if (name == QLatin1String("name") && attributes.value(QLatin1String("isNull")) == QLatin1String("0")) {
                graph->names.emplace_back(value.toString());
                item->name = &graph->names.back();
            } else if (name == QLatin1String("link"))
                links.emplace_back(item, value.toLongLong());
        } else if (inRoot) {
            if (name == QLatin1String("Key"))
                key = value.toLongLong();
            else if (name == QLatin1String("Value"))
                entries.emplace_back(key, value.toLongLong());
        }
    }
    for (auto const& [linked, id] : links) {
        auto const found = byId.find(id);
        linked->link = found == byId.end() ? nullptr : found->second;
    }
    for (auto const& [at, id] : entries) {
        auto const found = byId.find(id);
        if (found != byId.end())
            graph->root.items.emplace(at, found->second);
    }
    return graph;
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

// Whether the raw writer gives the archive's document: the same bytes but for the ids of the predeclarations,
// which the archive numbers afresh on each write.
bool sameDocument(QByteArray const& raw, QByteArray const& archive)
{
    QByteArray const root = "<RootObject type=\"Bench::Root\"";
    int const rawRoot = raw.indexOf(root);
    int const archiveRoot = archive.indexOf(root);
    if (rawRoot < 0 || archiveRoot < 0 || raw.mid(rawRoot) != archive.mid(archiveRoot))
        return false;
    QRegularExpression const ids(QStringLiteral("objectId=\"\\d+\""));
    return QString::fromUtf8(raw.left(rawRoot)).replace(ids, QStringLiteral("objectId"))
        == QString::fromUtf8(archive.left(archiveRoot)).replace(ids, QStringLiteral("objectId"));
}

static void BM_RawWrite(benchmark::State& state)
{
    Graph const& g = graph();
    if (!sameDocument(writeRaw(g), writeArchive(&g.root))) {
        state.SkipWithError("the raw writer gives another document");
        return;
    }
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

// Whether `read` holds the same records as `original`, linked alike.
bool sameGraph(Root const& read, Root const& original)
{
    auto const same = [](Item const* a, Item const* b) {
        return a->type == b->type && a->track == b->track && a->timestamp == b->timestamp && a->duration == b->duration
            && a->sourcePosition == b->sourcePosition && a->volume == b->volume && a->enabled == b->enabled
            && a->label == b->label && !a->name == !b->name && (!a->name || *a->name == *b->name)
            && !a->link == !b->link && (!a->link || a->link->timestamp == b->link->timestamp);
    };
    return read.items.size() == original.items.size()
        && std::equal(read.items.begin(), read.items.end(), original.items.begin(),
            [&](auto const& a, auto const& b) { return a.first == b.first && same(a.second, b.second); });
}

static void BM_PlainReadGraph(benchmark::State& state)
{
    QByteArray const bytes = writeArchive(&graph().root);
    if (!sameGraph(readPlain(bytes)->root, graph().root)) {
        state.SkipWithError("the plain reader builds another graph");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<PlainGraph> result = readPlain(bytes);
        if (result->root.items.size() != kItems)
            state.SkipWithError("the plain reader did not build the graph");
        state.PauseTiming();
        result.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (kItems + 1));
}
BENCHMARK(BM_PlainReadGraph)->Unit(benchmark::kMillisecond);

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

int main(int argc, char** argv)
{
    return BenchSupport::runRounds(
        argc, argv, {{"BM_ArchiveWrite", "BM_RawWrite"}, {"BM_ArchiveRead", "BM_PlainReadGraph"}}, {}, 3);
}
