#include "ArchiveTestRecords.h"
#include "BodyOutline.h"

#include "Effect/Object.h"
#include "Effect/Transpose.h"
#include "Serialize/ObjectFactory.h"
#include "Transition/Object.h"

#include <gtest/gtest.h>

#include <memory>

using BodyOutline::bodyOf;

namespace {

struct DefaultBodyCase
{
    char const* name;
    QStringList body;
};

QString idOf(Serialize::ISerializable const& record)
{
    return BodyOutline::objectId(record);
}

} // namespace

TEST(EffectRecords, RegisteredRecordsWriteTheirDefaultBodyInArchiveOrder)
{
    DefaultBodyCase const cases[] = {
        {"Effect::Object",
            {"id type=uint32_t value=0", "tag type=String value=", "uniqueId type=uint32_t value=0",
                "description type=String value="}},
        {"Transition::Object",
            {"id type=uint32_t value=0",
                "tag type=String value=", "description type=String value=", "strategy type=int32_t value=0"}},
    };
    Serialize::ObjectFactory factory;
    for (auto const& c : cases) {
        std::unique_ptr<Serialize::ISerializable> record(factory.CreateObject(c.name));
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->GetNameInArchive(), c.name);
        EXPECT_EQ(bodyOf(*record), c.body) << c.name;
    }
}

TEST(EffectRecords, TransposeNestsBothBasePartsUnderItsOwnId)
{
    Serialize::ObjectFactory factory;
    std::unique_ptr<Serialize::ISerializable> created(factory.CreateObject("Effect::Transpose"));
    auto* transpose = dynamic_cast<Effect::Transpose*>(created.get());
    ASSERT_NE(transpose, nullptr);
    QString const id = idOf(*transpose);
    QStringList const expected {
        "BaseOfObject type=Effect::VideoEffect objectId=" + id,
        "  BaseOfObject type=Effect::Object objectId=" + id,
        "    id type=uint32_t value=35",
        "    tag type=String value=effect_transpose",
        "    uniqueId type=uint32_t value=35",
        "    description type=String value=",
        "angle type=int32_t value=0",
    };
    EXPECT_EQ(bodyOf(*transpose), expected);
}

TEST(EffectRecords, KindsAndMimeTypes)
{
    Effect::Object const plain;
    Effect::Transpose const transpose;
    EXPECT_EQ(plain.type(), Effect::Video);
    EXPECT_EQ(plain.impl(), 0);
    Effect::Object const& asBase = transpose;
    EXPECT_EQ(asBase.type(), Effect::Video);
    EXPECT_EQ(asBase.impl(), 0);
    EXPECT_EQ(asBase.GetNameInArchive(), "Effect::Transpose");
    EXPECT_EQ(Effect::Object::videoMimeType, QStringLiteral("x-application/VideoEffectObject-serialized"));
    EXPECT_EQ(Effect::Object::audioMimeType, QStringLiteral("x-application/AudioEffectObject-serialized"));
    EXPECT_EQ(Transition::Object::mimeType, QStringLiteral("x-application/TransitionObject-serialized"));
}

TEST(EffectRecords, RoundTripsKeepEveryFieldUnderAFreshObjectId)
{
    Effect::Transpose transpose;
    transpose.angle = 270;
    transpose.description = "rotate_descr";
    Serialize::ObjectStorage storage;
    std::unique_ptr<Serialize::ISerializable> read(ArchiveTest::read(ArchiveTest::write(&transpose), storage));
    auto* back = dynamic_cast<Effect::Transpose*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_NE(static_cast<Serialize::ISerializable&>(*back).id, static_cast<Serialize::ISerializable&>(transpose).id);
    EXPECT_EQ(back->id, 35u);
    EXPECT_EQ(back->uniqueId, 35u);
    EXPECT_EQ(back->tag, "effect_transpose");
    EXPECT_EQ(back->description, "rotate_descr");
    EXPECT_EQ(back->angle, 270);
    EXPECT_EQ(back->type(), Effect::Video);

    Transition::Object transition;
    transition.id = 7;
    transition.tag = "Dissolve";
    transition.strategy = Transition::Stretch;
    QByteArray const bytes = ArchiveTest::write(&transition);
    EXPECT_TRUE(BodyOutline::body(bytes, transition).contains("strategy type=int32_t value=2"));
    read.reset(ArchiveTest::read(bytes, storage));
    auto* transitionBack = dynamic_cast<Transition::Object*>(read.get());
    ASSERT_NE(transitionBack, nullptr);
    EXPECT_EQ(transitionBack->id, 7u);
    EXPECT_EQ(transitionBack->tag, "Dissolve");
    EXPECT_EQ(transitionBack->strategy, Transition::Stretch);
}

TEST(EffectRecords, CopiesTakeANewObjectIdAndKeepTheFields)
{
    Effect::Transpose source;
    source.angle = 90;
    Effect::Transpose const copy(source);
    EXPECT_NE(
        static_cast<Serialize::ISerializable const&>(copy).id, static_cast<Serialize::ISerializable const&>(source).id);
    EXPECT_EQ(copy.angle, 90);
    EXPECT_EQ(copy.id, 35u);
}
