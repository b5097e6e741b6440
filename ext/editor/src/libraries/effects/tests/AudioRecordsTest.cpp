#include "ArchiveSupport.h"

#include "effects/AudioRecords.h"

#include "Serialize/ObjectFactory.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

namespace {

using ArchiveSupport::masked;
using ArchiveSupport::rootBody;

std::string text(QStringList const& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

std::unique_ptr<Serialize::ISerializable> create(char const* name)
{
    return std::unique_ptr<Serialize::ISerializable>(Serialize::ObjectFactory().CreateObject(name));
}

// Doubles are written with their bits as well; the value alone reads better.
QStringList withoutBits(QStringList lines)
{
    static QRegularExpression const bits(QStringLiteral(" binaryData=\\S*"));
    for (QString& line : lines)
        line.remove(bits);
    return lines;
}

// The written body, object ids masked and doubles by value.
QStringList plainBody(Serialize::ISerializable const& record)
{
    return withoutBits(masked(rootBody(ArchiveSupport::write(record))));
}

// Both base bodies of an audio effect, then its own values.
QStringList expectedBody(uint32_t typeId, char const* tag, QStringList const& own, char const* description = "")
{
    QStringList const base {"BaseOfObject type=Effect::AudioFilter objectId=*",
        "  BaseOfObject type=Effect::Object objectId=*", QStringLiteral("    id type=uint32_t value=%1").arg(typeId),
        QStringLiteral("    tag type=String value=%1").arg(QLatin1String(tag)),
        "    uniqueId type=uint32_t value=32772",
        QStringLiteral("    description type=String value=%1").arg(QLatin1String(description))};
    return base + own;
}

QString intLine(char const* key, int value, int indent = 0)
{
    return QStringLiteral("%1%2 type=int32_t value=%3").arg(QString(indent, QLatin1Char(' ')), key).arg(value);
}

QString doubleLine(char const* key, char const* value, int indent = 0)
{
    return QStringLiteral("%1%2 type=double value=%3").arg(QString(indent, QLatin1Char(' ')), key, value);
}

QStringList echoItem(int index, int delay, char const* decay)
{
    return {QStringLiteral("  Item type=Item index=%1").arg(index), "    Data type=Effect::AudioEcho::Echo objectId=*",
        intLine("delay", delay, 6), doubleLine("decay", decay, 6)};
}

QStringList voiceItem(int index, int delay, char const* decay, char const* speed, char const* depth)
{
    return {QStringLiteral("  Item type=Item index=%1").arg(index),
        "    Data type=Effect::AudioReverberation::Voice objectId=*", intLine("delay", delay, 6),
        doubleLine("decay", decay, 6), doubleLine("speed", speed, 6), doubleLine("depth", depth, 6)};
}

QSet<QString> objectIdsIn(QStringList const& lines)
{
    static QRegularExpression const id(QStringLiteral("objectId=(\\d+)"));
    QSet<QString> ids;
    for (QString const& line : lines) {
        QRegularExpressionMatch const match = id.match(line);
        if (match.hasMatch())
            ids.insert(match.captured(1));
    }
    return ids;
}

// The archive with the first element named `key` (and whatever it holds) replaced by `with`.
QByteArray replaced(QByteArray const& bytes, char const* key, QString const& with)
{
    QString archive = QString::fromUtf8(bytes);
    QRegularExpression const element(
        QStringLiteral("<%1 [^>]*/>|<%1 [^>]*>.*?</%1>").arg(key), QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatch const match = element.match(archive);
    EXPECT_TRUE(match.hasMatch()) << key << " in " << bytes.toStdString();
    if (match.hasMatch())
        archive.replace(match.capturedStart(), match.capturedLength(), with);
    return archive.toUtf8();
}

Effect::AudioEcho threeEchoes()
{
    Effect::AudioEcho echo;
    echo.gainIn = 0.75;
    echo.gainOut = 0.5;
    echo.Add(300, 0.5);
    echo.Add(600, 0.25);
    echo.Add(150, 0.125);
    return echo;
}

Effect::AudioReverberation twoVoices()
{
    Effect::AudioReverberation reverberation;
    reverberation.gainIn = 0.875;
    reverberation.gainOut = 0.25;
    reverberation.voices.emplace_back(130, 0.375, 0.25, 2.0);
    reverberation.voices.emplace_back(60, 0.5, 0.125, 1.5);
    return reverberation;
}

} // namespace

TEST(AudioEffectRecords, EveryClassIsCreatedByItsArchiveNameWithItsIdsTagAndDefaultBody)
{
    struct Case
    {
        char const* name;
        uint32_t id;
        char const* tag;
        QStringList own;
    };
    // In registration order.
    Case const cases[] = {
        {"Effect::AudioRadio", 52, "effect_radio",
            {intLine("gainUp", 0), intLine("gainDown", 0), intLine("lBound", 20), intLine("rBound", 20000),
                intLine("crackleP", 8), doubleLine("noise", "0.05")}},
        {"Effect::AudioEcho", 48, "effect_echo",
            {doubleLine("gainIn", "1"), doubleLine("gainOut", "1"), "echos type=Array size=0"}},
        {"Effect::AudioReverberation", 49, "effect_reverberation",
            {doubleLine("gainIn", "0.6"), doubleLine("gainOut", "0.4"), "voices type=Array size=0"}},
        {"Effect::AudioMuffle", 50, "effect_muffle",
            {intLine("gainUp", 10), intLine("gainDown", 50), intLine("mean", 1000), doubleLine("dispersion", "1")}},
        {"Effect::AudioPhone", 51, "effect_phone",
            {intLine("gainUp", 10), intLine("gainDown", 50), intLine("lBound", 100), intLine("rBound", 1500)}},
        {"Effect::AudioPitch", 53, "effect_pitch", {doubleLine("pitch", "1")}},
        {"Effect::AudioRobot", 54, "effect_robot", {doubleLine("level", "1"), doubleLine("pitch", "1")}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Serialize::ISerializable> const record = create(c.name);
        ASSERT_NE(record, nullptr);
        auto const* effect = dynamic_cast<Effect::AudioFilter const*>(record.get());
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(record->GetNameInArchive(), c.name);
        EXPECT_EQ(effect->id, c.id);
        EXPECT_EQ(effect->uniqueId, 32772u);
        EXPECT_EQ(effect->tag, c.tag);
        EXPECT_TRUE(effect->description.empty());
        EXPECT_EQ(effect->type(), Effect::Audio);
        EXPECT_EQ(effect->impl(), 1);
        QStringList const body = plainBody(*record);
        EXPECT_EQ(body, expectedBody(c.id, c.tag, c.own)) << text(body);
    }
}

// Each record with values away from its defaults, written with them under their keys and lists in
// order, and read back: the same body, and no object id of the original (record, echo or voice) reused.
TEST(AudioEffectRecords, RoundTripsKeepValuesAndListOrderUnderNewObjectIds)
{
    struct Case
    {
        char const* name;
        std::function<std::unique_ptr<Serialize::ISerializable>()> make;
        uint32_t id;
        char const* tag;
        QStringList own;
    };
    auto made = [](auto record) -> std::unique_ptr<Serialize::ISerializable> {
        record.tag = "Preset";
        record.description = "Desc Preset";
        return std::make_unique<decltype(record)>(record);
    };
    Case const cases[] = {
        {"Effect::AudioRadio",
            [&] {
                Effect::AudioRadio r;
                r.gainUp = 20;
                r.gainDown = 50;
                r.lBound = 200;
                r.rBound = 8000;
                r.crackleP = -3;
                r.noise = 0.125;
                return made(r);
            },
            52, "effect_radio",
            {intLine("gainUp", 20), intLine("gainDown", 50), intLine("lBound", 200), intLine("rBound", 8000),
                intLine("crackleP", -3), doubleLine("noise", "0.125")}},
        {"Effect::AudioEcho", [&] { return made(threeEchoes()); }, 48, "effect_echo",
            QStringList {doubleLine("gainIn", "0.75"), doubleLine("gainOut", "0.5"), "echos type=Array size=3"}
                + echoItem(1, 300, "0.5") + echoItem(2, 600, "0.25") + echoItem(3, 150, "0.125")},
        {"Effect::AudioReverberation", [&] { return made(twoVoices()); }, 49, "effect_reverberation",
            QStringList {doubleLine("gainIn", "0.875"), doubleLine("gainOut", "0.25"), "voices type=Array size=2"}
                + voiceItem(1, 130, "0.375", "0.25", "2") + voiceItem(2, 60, "0.5", "0.125", "1.5")},
        {"Effect::AudioMuffle",
            [&] {
                Effect::AudioMuffle r;
                r.gainUp = 7;
                r.gainDown = 45;
                r.mean = 500;
                r.dispersion = 3.0;
                return made(r);
            },
            50, "effect_muffle",
            {intLine("gainUp", 7), intLine("gainDown", 45), intLine("mean", 500), doubleLine("dispersion", "3")}},
        {"Effect::AudioPhone",
            [&] {
                Effect::AudioPhone r;
                r.gainUp = 20;
                r.gainDown = 60;
                r.lBound = 8000; // bounds in the wrong order are kept
                r.rBound = 200;
                return made(r);
            },
            51, "effect_phone",
            {intLine("gainUp", 20), intLine("gainDown", 60), intLine("lBound", 8000), intLine("rBound", 200)}},
        {"Effect::AudioPitch",
            [&] {
                Effect::AudioPitch r;
                r.pitch = 0.8;
                return made(r);
            },
            53, "effect_pitch", {doubleLine("pitch", "0.8")}},
        {"Effect::AudioRobot",
            [&] {
                Effect::AudioRobot r;
                r.level = 0.5;
                r.pitch = 1.1;
                return made(r);
            },
            54, "effect_robot", {doubleLine("level", "0.5"), doubleLine("pitch", "1.1")}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Serialize::ISerializable> const original = c.make();
        QByteArray const bytes = ArchiveSupport::write(*original);
        QStringList const written = rootBody(bytes);
        QStringList expected = expectedBody(c.id, "Preset", c.own, "Desc Preset");
        EXPECT_EQ(withoutBits(masked(written)), expected) << text(written);
        std::unique_ptr<Serialize::ISerializable> const back = ArchiveSupport::read(bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetNameInArchive(), c.name);
        QStringList const rewritten = rootBody(ArchiveSupport::write(*back));
        EXPECT_EQ(masked(rewritten), masked(written)) << text(rewritten);
        QSet<QString> const before = objectIdsIn(written);
        QSet<QString> const after = objectIdsIn(rewritten);
        EXPECT_EQ(after.size(), before.size());
        EXPECT_FALSE(after.intersects(before));
    }
}

TEST(AudioEffectRecords, CopiesKeepTheirListsUnderNewObjectIds)
{
    auto check = [](auto const& source) {
        std::decay_t<decltype(source)> const copy(source);
        QStringList const sourceBody = rootBody(ArchiveSupport::write(source));
        QStringList const copyBody = rootBody(ArchiveSupport::write(copy));
        EXPECT_EQ(masked(copyBody), masked(sourceBody)) << text(copyBody);
        EXPECT_FALSE(objectIdsIn(copyBody).intersects(objectIdsIn(sourceBody)));
    };
    {
        SCOPED_TRACE("echo");
        check(threeEchoes());
    }
    {
        SCOPED_TRACE("reverberation");
        check(twoVoices());
    }
}

// A stored body that lacks a value, or holds it under another type, leaves that field at its default
// (for a list element: the value it is created with) and the others as stored.
TEST(AudioEffectRecords, MissingOrMistypedValuesReadAsTheirDefaults)
{
    struct Case
    {
        char const* what;
        std::function<std::unique_ptr<Serialize::ISerializable>()> make; // values away from the defaults
        char const* key; // the first element of that name is replaced
        QString with; // empty: removed
        std::function<void(Serialize::ISerializable const&)> check;
    };
    Case const cases[] = {
        {"a phone without its upper bound",
            [] {
                auto r = std::make_unique<Effect::AudioPhone>();
                r->lBound = 300;
                r->rBound = 3400;
                return r;
            },
            "rBound", QString(),
            [](Serialize::ISerializable const& r) {
                auto const& phone = dynamic_cast<Effect::AudioPhone const&>(r);
                EXPECT_EQ(phone.rBound, 1500);
                EXPECT_EQ(phone.lBound, 300);
            }},
        {"an echo without its decay", [] { return std::make_unique<Effect::AudioEcho>(threeEchoes()); }, "decay",
            QString(),
            [](Serialize::ISerializable const& r) {
                auto const& echo = dynamic_cast<Effect::AudioEcho const&>(r);
                ASSERT_EQ(echo.echos.size(), 3u);
                EXPECT_EQ(echo.echos[0].delay, 300);
                EXPECT_EQ(echo.echos[0].decay, 0.5);
                EXPECT_EQ(echo.echos[1].decay, 0.25);
            }},
        {"an echo without its delay", [] { return std::make_unique<Effect::AudioEcho>(threeEchoes()); }, "delay",
            QString(),
            [](Serialize::ISerializable const& r) {
                auto const& echo = dynamic_cast<Effect::AudioEcho const&>(r);
                ASSERT_EQ(echo.echos.size(), 3u);
                EXPECT_EQ(echo.echos[0].delay, 0);
                EXPECT_EQ(echo.echos[0].decay, 0.5);
                EXPECT_EQ(echo.echos[2].delay, 150);
            }},
        {"an echo effect without its list", [] { return std::make_unique<Effect::AudioEcho>(threeEchoes()); }, "echos",
            QString(),
            [](Serialize::ISerializable const& r) {
                auto const& echo = dynamic_cast<Effect::AudioEcho const&>(r);
                EXPECT_TRUE(echo.echos.empty());
                EXPECT_EQ(echo.gainIn, 0.75);
            }},
        {"a voice without its decay", [] { return std::make_unique<Effect::AudioReverberation>(twoVoices()); }, "decay",
            QString(),
            [](Serialize::ISerializable const& r) {
                auto const& reverberation = dynamic_cast<Effect::AudioReverberation const&>(r);
                ASSERT_EQ(reverberation.voices.size(), 2u);
                EXPECT_EQ(reverberation.voices[0].decay, 0.0);
                EXPECT_EQ(reverberation.voices[0].depth, 2.0);
                EXPECT_EQ(reverberation.voices[1].decay, 0.5);
            }},
        {"a reverberation whose input gain is stored as an integer",
            [] { return std::make_unique<Effect::AudioReverberation>(twoVoices()); }, "gainIn",
            QStringLiteral(R"(<gainIn type="int32_t" value="1"/>)"),
            [](Serialize::ISerializable const& r) {
                auto const& reverberation = dynamic_cast<Effect::AudioReverberation const&>(r);
                EXPECT_EQ(reverberation.gainIn, 0.6);
                EXPECT_EQ(reverberation.gainOut, 0.25);
                EXPECT_EQ(reverberation.voices.size(), 2u);
            }},
        {"a radio whose noise is stored as an integer",
            [] {
                auto r = std::make_unique<Effect::AudioRadio>();
                r->noise = 0.5;
                r->crackleP = 2;
                return r;
            },
            "noise", QStringLiteral(R"(<noise type="int32_t" value="1"/>)"),
            [](Serialize::ISerializable const& r) {
                auto const& radio = dynamic_cast<Effect::AudioRadio const&>(r);
                EXPECT_EQ(radio.noise, 0.05);
                EXPECT_EQ(radio.crackleP, 2);
            }},
        {"a muffle whose centre is stored as a double",
            [] {
                auto r = std::make_unique<Effect::AudioMuffle>();
                r->mean = 500;
                r->dispersion = 3.0;
                return r;
            },
            "mean", QStringLiteral(R"(<mean type="double" value="500" binaryData="QH9AAAAAAAA="/>)"),
            [](Serialize::ISerializable const& r) {
                auto const& muffle = dynamic_cast<Effect::AudioMuffle const&>(r);
                EXPECT_EQ(muffle.mean, 1000);
                EXPECT_EQ(muffle.dispersion, 3.0);
            }},
        {"a robot without its level",
            [] {
                auto r = std::make_unique<Effect::AudioRobot>();
                r->level = 0.25;
                r->pitch = 1.1;
                return r;
            },
            "level", QString(),
            [](Serialize::ISerializable const& r) {
                auto const& robot = dynamic_cast<Effect::AudioRobot const&>(r);
                EXPECT_EQ(robot.level, 1.0);
                EXPECT_EQ(robot.pitch, 1.1);
            }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Serialize::ISerializable> const original = c.make();
        QByteArray const bytes = replaced(ArchiveSupport::write(*original), c.key, c.with);
        std::unique_ptr<Serialize::ISerializable> const back = ArchiveSupport::read(bytes);
        ASSERT_NE(back, nullptr) << bytes.toStdString();
        EXPECT_EQ(back->GetNameInArchive(), original->GetNameInArchive());
        c.check(*back);
    }
}
