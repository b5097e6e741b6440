#include "ArchiveSupport.h"

#include "effects/VideoRecords.h"

#include "Serialize/ObjectFactory.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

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

// The base bodies of a video effect: the video part, in it the effect part, both under the record's object id.
QStringList expectedBody(
    Serialize::ISerializable const& record, uint32_t typeId, char const* tag, QStringList const& own)
{
    QStringList lines {QStringLiteral("BaseOfObject type=Effect::VideoEffect objectId=%1").arg(record.id),
        QStringLiteral("  BaseOfObject type=Effect::Object objectId=%1").arg(record.id),
        QStringLiteral("    id type=uint32_t value=%1").arg(typeId),
        QStringLiteral("    tag type=String value=%1").arg(QLatin1String(tag)),
        QStringLiteral("    uniqueId type=uint32_t value=%1").arg(typeId),
        QStringLiteral("    description type=String value=")};
    return lines + own;
}

} // namespace

TEST(VideoEffectRecords, EveryClassIsCreatedByItsArchiveNameWithItsIdsTagAndDefaultBody)
{
    struct Case
    {
        char const* name;
        std::type_index created;
        uint32_t id;
        char const* tag;
        QStringList own;
    };
    // In registration order.
    Case const cases[] = {
        {"Effect::Sharpen", typeid(Effect::Sharpen), 2, "effect_sharpen", {"level type=double value=0"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Serialize::ISerializable> record = create(c.name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(std::type_index(typeid(*record)), c.created);
        auto const* effect = dynamic_cast<Effect::Object const*>(record.get());
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(record->GetNameInArchive(), c.name);
        EXPECT_EQ(effect->id, c.id);
        EXPECT_EQ(effect->uniqueId, c.id);
        EXPECT_EQ(effect->tag, c.tag);
        EXPECT_TRUE(effect->description.empty());
        EXPECT_EQ(effect->type(), Effect::Video);
        EXPECT_EQ(effect->impl(), 0);
        QStringList const body = rootBody(ArchiveSupport::write(*record));
        EXPECT_EQ(body, expectedBody(*record, c.id, c.tag, c.own)) << text(body);
    }
}
