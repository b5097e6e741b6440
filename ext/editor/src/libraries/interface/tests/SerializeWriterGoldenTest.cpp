// The archive writer against a reference writer built on QXmlStreamWriter (the way archives were
// always written): stored projects and readers rely on the exact bytes.
#include "ArchiveTestRecords.h"

#include "Animation/Item.h"
#include "Animation/ItemTypes.h"
#include "Animation/KeyValue.h"
#include "Effect/Object.h"
#include "Media/File.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipTiming.h"
#include "Timeline/Object.h"

#include "Serialize/IContentReceiver.h"
#include "Serialize/IFormatter.h"
#include "Serialize/ISerializer.h"
#include "Serialize/XMLHelper.h"
#include "Serialize/XmlArchive.h"
#include "Serialize/XmlStringHolder.h"
#include "Types/Blob.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

using namespace ArchiveTest;

namespace {

XmlStringHolder const& names()
{
    return XmlStringHolder::instance();
}

QString withPairedSurrogates(QString const& text)
{
    int const size = text.size();
    QString result;
    for (int i = 0; i < size; ++i) {
        QChar const c = text.at(i);
        if (!c.isSurrogate())
            continue;
        bool const paired = c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate();
        if (paired) {
            ++i;
            continue;
        }
        if (result.isNull())
            result = text;
        result[i] = QChar::ReplacementCharacter;
    }
    return result.isNull() ? text : result;
}

// The stream-writer formatter, kept verbatim as the reference of the archive bytes.
class ReferenceFormatter : public Serialize::IFormatter
{
public:
    ReferenceFormatter(QByteArray& bytes, Serialize::IContentReceiver& receiver)
        : m_writer(&bytes)
        , m_receiver(receiver)
    {
        m_writer.setAutoFormatting(true);
        m_writer.setAutoFormattingIndent(4);
        m_writer.setCodec("UTF-8");
        m_writer.writeStartDocument();
        m_writer.writeStartElement(names().archive);
    }
    ~ReferenceFormatter() override { m_writer.writeEndDocument(); }

    void write(void const*) override { throw std::logic_error("this method can not be called"); }
    void write(bool const& value) override { writeScalar(value); }
    void write(int const& value) override { writeScalar(value); }
    void write(unsigned int const& value) override { writeScalar(value); }
    void write(long long const& value) override { writeScalar(value); }
    void write(unsigned long long const& value) override { writeScalar(value); }
    void write(double const& value) override
    {
        writeScalar(value);
        m_writer.writeAttribute(names().binaryData, XMLHelper::DoubleToBinary(value));
    }
    void write(std::string const& value) override { writeScalar(value); }
    void write(Types::String const* value) override
    {
        m_writer.writeEmptyElement(takeName(QString()));
        m_writer.writeAttribute(names().type, XMLHelper::Type2TypeName<Types::String const*>());
        m_writer.writeAttribute(names().isNull, XMLHelper::Value2String(value == nullptr));
        if (value)
            m_writer.writeAttribute(names().value, withPairedSurrogates(*value));
    }
    void write(Types::Image const* value) override
    {
        QString const& ref = m_receiver.PutImage(value);
        m_writer.writeEmptyElement(takeName(QString()));
        m_writer.writeAttribute(names().type, XMLHelper::Type2TypeName<Types::Image const*>());
        m_writer.writeAttribute(names().ref, ref);
    }
    void write(Types::Blob const* value) override
    {
        QString const& ref = m_receiver.PutBlob(value);
        m_writer.writeEmptyElement(takeName(QString()));
        m_writer.writeAttribute(names().type, XMLHelper::Type2TypeName<Types::Blob const*>());
        m_writer.writeAttribute(names().ref, ref);
    }
    void write(Serialize::Name const& name) override { m_pendingKey = QString::fromUtf8(name.key); }
    void write(Serialize::BodyStart const& start) override
    {
        m_writer.writeStartElement(takeName(names().rootObject));
        m_writer.writeAttribute(names().type, QString::fromUtf8(start.typeName));
        m_writer.writeAttribute(names().objectId, XMLHelper::Value2String(*start.id));
    }
    void write(Serialize::BodyEnd const&) override { m_writer.writeEndElement(); }
    void write(Serialize::ObjectRef const& ref) override
    {
        m_writer.writeEmptyElement(takeName(names().rootRef));
        m_writer.writeAttribute(names().type, XMLHelper::Type2TypeName<Serialize::ObjectRef>());
        m_writer.writeAttribute(names().value, XMLHelper::Value2String(ref.id));
    }
    void write(Serialize::ArrayStart const& start) override
    {
        m_writer.writeStartElement(takeName(QString()));
        m_writer.writeAttribute(names().type, XMLHelper::Type2TypeName<Serialize::ArrayStart>());
        m_writer.writeAttribute(names().size, XMLHelper::Value2String(start.size));
    }
    void write(Serialize::ArrayEnd const&) override { m_writer.writeEndElement(); }
    void write(Serialize::ItemStart const& start) override
    {
        m_pendingKey.clear();
        m_writer.writeStartElement(names().item);
        m_writer.writeAttribute(names().type, XMLHelper::Type2TypeName<Serialize::ItemStart>());
        m_writer.writeAttribute(names().index, XMLHelper::Value2String(start.index));
    }
    void write(Serialize::ItemEnd const&) override { m_writer.writeEndElement(); }

private:
    QString takeName(QString const& fallback)
    {
        if (m_pendingKey.isEmpty())
            return fallback;
        QString name;
        name.swap(m_pendingKey);
        return name;
    }
    template <class T> void writeScalar(T const& value)
    {
        m_writer.writeEmptyElement(takeName(QString()));
        m_writer.writeAttribute(names().type, XMLHelper::Type2TypeName<T>());
        m_writer.writeAttribute(names().value, XMLHelper::Value2String(value));
    }

    QString m_pendingKey;
    QXmlStreamWriter m_writer;
    Serialize::IContentReceiver& m_receiver;
};

// Names content by a counter, so that two writes of one graph agree.
class CountingReceiver : public Serialize::IContentReceiver
{
public:
    QString const& PutImage(Types::Image const*) override { return next(QStringLiteral("image")); }
    QString const& PutBlob(Types::Blob const*) override { return next(QStringLiteral("blob & <%1>")); }

private:
    QString const& next(QString const& pattern)
    {
        m_names.push_back(pattern.contains(QLatin1Char('%')) ? pattern.arg(m_names.size())
                                                             : pattern + QString::number(m_names.size()));
        return m_names.back();
    }
    std::deque<QString> m_names;
};

using Script = std::function<void(Serialize::IFormatter&)>;

QByteArray writeWith(bool reference, Script const& script)
{
    QByteArray bytes;
    CountingReceiver receiver;
    {
        std::unique_ptr<Serialize::IFormatter> formatter(reference
                ? static_cast<Serialize::IFormatter*>(new ReferenceFormatter(bytes, receiver))
                : Serialize::MakeFormatter(bytes, receiver));
        script(*formatter);
    }
    return bytes;
}

// The predeclaration list gets fresh ids on every write; they are masked for the comparison.
std::string writeGraph(bool reference, Serialize::ISerializable const* root)
{
    QString text = QString::fromUtf8(writeWith(reference, [root](Serialize::IFormatter& formatter) {
        std::unique_ptr<Serialize::ISerializer> writer(Serialize::ISerializer::MakeSerializer(formatter));
        (*writer) & root;
    }));
    text.replace(QRegularExpression(QStringLiteral("(type=\"Predeclar(e|ator)\" objectId=\")[0-9]+\"")),
        QStringLiteral("\\1#\""));
    return text.toStdString();
}

// Texts that need escaping, dropping or re-encoding in an attribute.
std::vector<QString> trickyTexts()
{
    return {
        QString(),
        QStringLiteral(""),
        QStringLiteral("plain"),
        QStringLiteral("a < b > c & d \" e ' f"),
        QStringLiteral("line\nbreak\ttab\rreturn"),
        QStringLiteral("&amp; already &lt;escaped&gt;"),
        QString::fromUtf8("Gr\xc3\xbc\xc3\x9f"
                          "e \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\xac"),
        QString::fromUtf8("ctl\x01\x02\x0b\x0c\x1f\x7f end"),
        QString(QChar(0xFFFE)) + QChar(0xFFFF) + QChar(0xFFFD) + QStringLiteral("x"),
        QStringLiteral("lone ") + QChar(0xD800) + QStringLiteral(" high"),
        QStringLiteral("lone ") + QChar(0xDC00) + QStringLiteral(" low"),
        QString(QChar(0xD83C)) + QChar(0xDFAC) + QChar(0xD83C),
        QString(QChar(0)) + QStringLiteral("after nul"),
        QStringLiteral("]]> <!-- --> <?pi?>"),
    };
}

std::vector<std::string> trickyStdStrings()
{
    return {
        "",
        "ascii",
        "<tag attr=\"v\">&'</tag>",
        "tab\tnew\nret\r",
        "ctl\x01\x1f\x7f",
        "utf8 \xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xac",
        "bad utf8 \xc3 \xff\xfe \xed\xa0\x80",
        "\xef\xbb\xbf"
        "bom first",
        std::string("nul\0hidden", 10),
    };
}

std::vector<double> trickyDoubles()
{
    double const inf = std::numeric_limits<double>::infinity();
    return {0.0, -0.0, 1.0, -1.0, 0.5, 0.1, 1.0 / 3.0, 2.0 / 3.0, 25.0, 29.97, 30000.0 / 1001.0, 100000.0, 999999.0,
        4666.625, -1202.625, 999999.5, 1e6, 1234567.0, 123456.5, 1e-4, 9.99999e-5, 1e-5, 0.000123456789, 1e21, 1e100,
        1e-100, 1e300, -1e-300, 4.9e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 123456789012.0, 0.999999,
        0.9999995, 9.9999949999, 9.99999500001, inf, -inf, std::numeric_limits<double>::quiet_NaN(),
        -std::numeric_limits<double>::quiet_NaN()};
}

struct ScriptCase
{
    char const* what;
    Script script;
};

std::vector<ScriptCase> scriptCases()
{
    using namespace Serialize;
    return {
        {"empty archive", [](IFormatter&) {}},
        {"scalars",
            [](IFormatter& f) {
                f.write(Name {"yes"});
                f.write(true);
                f.write(Name {"no"});
                f.write(false);
                for (int v : {0, 1, -1, 42, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
                    f.write(Name {"int"});
                    f.write(v);
                }
                for (unsigned int v : {0u, 7u, std::numeric_limits<unsigned int>::max()}) {
                    f.write(Name {"uint"});
                    f.write(v);
                }
                for (long long v :
                    {0LL, -5LL, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max()}) {
                    f.write(Name {"int64"});
                    f.write(v);
                }
                for (unsigned long long v : {0ULL, std::numeric_limits<unsigned long long>::max()}) {
                    f.write(Name {"uint64"});
                    f.write(v);
                }
            }},
        {"doubles",
            [](IFormatter& f) {
                for (double v : trickyDoubles()) {
                    f.write(Name {"real"});
                    f.write(v);
                }
            }},
        {"texts",
            [](IFormatter& f) {
                std::vector<Types::String> texts;
                for (QString const& text : trickyTexts())
                    texts.emplace_back(text);
                for (Types::String const& text : texts) {
                    f.write(Name {"text"});
                    f.write(&text);
                }
                f.write(Name {"null"});
                f.write(static_cast<Types::String const*>(nullptr));
                for (std::string const& text : trickyStdStrings()) {
                    f.write(Name {"std"});
                    f.write(text);
                }
            }},
        {"content refs",
            [](IFormatter& f) {
                Types::Image image;
                Types::Blob blob(QByteArray("data"));
                f.write(Name {"image"});
                f.write(&image);
                f.write(Name {"blob"});
                f.write(&blob);
                f.write(static_cast<Types::Blob const*>(nullptr));
            }},
        {"unnamed elements and fallbacks",
            [](IFormatter& f) {
                f.write(1);
                f.write(Name {""});
                f.write(2);
                ObjectId const id = 9;
                BodyStart const body {"Some::Type", &id};
                f.write(body);
                f.write(ObjectRef {0});
                f.write(Name {"named"});
                f.write(ObjectRef {12});
                f.write(BodyEnd {&body});
                f.write(Name {"key"});
                f.write(body);
                f.write(BodyEnd {&body});
            }},
        {"nesting",
            [](IFormatter& f) {
                ObjectId const id = 3;
                BodyStart const body {"Deep::Record", &id};
                f.write(Name {"outer"});
                f.write(body);
                ArrayStart const empty {0};
                f.write(Name {"none"});
                f.write(empty);
                f.write(ArrayEnd {&empty});
                ArrayStart const list {2};
                f.write(Name {"list"});
                f.write(list);
                for (unsigned int i = 0; i < 2; ++i) {
                    ItemStart const item {i};
                    f.write(Name {"dropped by the item"});
                    f.write(item);
                    f.write(Name {"first"});
                    f.write(static_cast<long long>(i));
                    ArrayStart const inner {1};
                    f.write(Name {"inner"});
                    f.write(inner);
                    ItemStart const innerItem {0};
                    f.write(innerItem);
                    f.write(ItemEnd {&innerItem});
                    f.write(ArrayEnd {&inner});
                    f.write(ItemEnd {&item});
                }
                f.write(ArrayEnd {&list});
                f.write(Name {"empty body"});
                f.write(body);
                f.write(BodyEnd {&body});
                f.write(BodyEnd {&body});
            }},
        {"unclosed elements closed at the end",
            [](IFormatter& f) {
                ObjectId const id = 4;
                BodyStart const body {"Open::Record", &id};
                f.write(body);
                ArrayStart const list {1};
                f.write(Name {"list"});
                f.write(list);
                f.write(Name {"v"});
                f.write(1.5);
            }},
        {"unbalanced end", [](IFormatter& f) { f.write(Serialize::BodyEnd {nullptr}); }},
        {"non-ASCII and odd keys",
            [](IFormatter& f) {
                f.write(Name {"na\xc3\xafve"});
                f.write(1);
                f.write(Name {"bad\xff"});
                f.write(2);
                ObjectId const id = 5;
                BodyStart const body {"T\xc3\xa9st::\xff", &id};
                f.write(body);
                f.write(BodyEnd {&body});
            }},
    };
}

class SerializeWriterGolden : public ::testing::TestWithParam<size_t>
{
};

TEST_P(SerializeWriterGolden, SameBytesAsReference)
{
    ScriptCase const c = scriptCases()[GetParam()];
    QByteArray const expected = writeWith(true, c.script);
    QByteArray const actual = writeWith(false, c.script);
    EXPECT_EQ(actual.toStdString(), expected.toStdString()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, SerializeWriterGolden, ::testing::Range<size_t>(0, scriptCases().size()));

TEST(SerializeWriterGoldenGraph, RepresentativeGraphSameBytes)
{
    Types::String name(QStringLiteral("clip \"one\" <&>\n\t") + QString::fromUtf8("\xc3\xa9\x01"));
    Types::Image image;
    Types::Blob blob(QByteArray("payload"));
    Node shared;
    shared.text = "shared & <kept>";
    Derived derived;
    derived.extra = -12;
    derived.real = 0.1;
    Node root;
    root.flag = true;
    root.number = -7;
    root.unsignedNumber = 4000000000u;
    root.big = -9000000000LL;
    root.unsignedBig = 18000000000000000000ULL;
    root.real = 29.97;
    root.colour = Colour::Blue;
    root.text = "text \"quoted\" 'single'\nsecond line";
    root.name = &name;
    root.image = &image;
    root.blob = &blob;
    root.next = &shared;
    root.any = &derived;
    root.part.label = "<part>";
    root.children = {&shared, &derived, nullptr, &shared};
    root.parts.resize(3);
    root.parts[1].value = 99;
    root.labels = {{-1, "minus"}, {0, ""}, {1LL << 40, "big & <>"}};
    root.numbers = {-3, 0, 5};
    derived.children = {&root};

    EXPECT_EQ(writeGraph(false, &root), writeGraph(true, &root));
}

TEST(SerializeWriterGoldenGraph, TimelineProjectSameBytes)
{
    std::deque<Types::String> texts;
    std::deque<Media::File> files(3);
    for (size_t i = 0; i < files.size(); ++i) {
        texts.emplace_back(QString::fromUtf8("/media/t\xc3\xa9st & <%1>.mp4").arg(i));
        files[i].path = &texts.back();
        files[i].length = 600000 + long(i);
        files[i].format = "mov,mp4";
    }
    Effect::Object effect;
    effect.tag = "colour<&>\"";
    effect.description = "tab\there";
    Animation::VolumeEnvelope volume;
    volume.addKeyValue({0.0, 1.0}).addKeyValue({1.0 / 3.0, 0.25}).addKeyValue({2.5, 1e-7});
    Timeline::Object timeline;
    std::deque<Timeline::Clip> clips(12);
    for (size_t i = 0; i < clips.size(); ++i) {
        Timeline::Clip& clip = clips[i];
        texts.emplace_back(i % 3 == 0 ? QStringLiteral("clip %1 \"quoted\"\nline").arg(i)
                                      : QString::fromUtf8("\xe6\x97\xa5 %1 \x01'").arg(i));
        clip.name = &texts.back();
        clip.type = i % 3 == 0 ? Timeline::Clip::VideoClip
                               : (i % 3 == 1 ? Timeline::Clip::AudioClip : Timeline::Clip::OverlayClip);
        clip.file = &files[i % files.size()];
        clip.timeline = &timeline;
        clip.sourceDuration = 4000 + long(i);
        if (i % 4 == 1)
            clip.volumeEnvelope = &volume;
        if (i % 5 == 2)
            clip.effects.push_back(&effect);
        Timeline::ClipTiming timing;
        timing.timestamp = long(i) * 4000;
        timing.duration = 4000;
        timing.sourceDuration = 3999;
        timeline.clips[&clip] = timing;
    }
    EXPECT_EQ(writeGraph(false, &timeline), writeGraph(true, &timeline));
}

// Seeded random doubles over many magnitudes, for the number texts.
TEST(SerializeWriterGoldenGraph, RandomDoublesSameBytes)
{
    std::mt19937_64 random(20261219);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::uniform_int_distribution<unsigned long long> bits;
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) {
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
        unsigned long long const raw = bits(random);
        double any;
        std::memcpy(&any, &raw, sizeof any);
        values.push_back(any);
        values.push_back(std::round(mantissa(random) * 1e6) / 1e3);
    }
    Script const script = [&values](Serialize::IFormatter& f) {
        for (double v : values) {
            f.write(Serialize::Name {"v"});
            f.write(v);
        }
    };
    QList<QByteArray> const actual = writeWith(false, script).split('\n');
    QList<QByteArray> const expected = writeWith(true, script).split('\n');
    ASSERT_EQ(actual.size(), expected.size());
    int mismatches = 0;
    for (int i = 0; i < actual.size() && mismatches < 10; ++i) {
        if (actual[i] != expected[i]) {
            ++mismatches;
            ADD_FAILURE() << actual[i].toStdString() << " instead of " << expected[i].toStdString();
        }
    }
}

} // namespace
