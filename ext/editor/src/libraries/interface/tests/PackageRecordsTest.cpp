#include "ArchiveTestRecords.h"
#include "BodyOutline.h"

#include "Import/Object.h"
#include "Package/DeployRequest.h"
#include "Package/Object.h"
#include "Serialize/ILogger.h"
#include "Serialize/ObjectFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using BodyOutline::bodyOf;

namespace {

Package::Resource resource(std::string type, std::string id, std::string file)
{
    Package::Resource r;
    r.type = std::move(type);
    r.id = std::move(id);
    r.file = std::move(file);
    return r;
}

} // namespace

TEST(PackageRecords, ImportItemWritesEveryKeyEvenWhenEmpty)
{
    Serialize::ObjectFactory factory;
    std::unique_ptr<Serialize::ISerializable> created(factory.CreateObject("Import::Object"));
    ASSERT_NE(dynamic_cast<Import::Object*>(created.get()), nullptr);
    EXPECT_EQ(bodyOf(*created),
        (QStringList {"tag type=String value=", "description type=String value=", "location type=String value=",
            "remoteUrl type=String value=", "kind type=int32_t value=0", "category type=String value="}));
    EXPECT_EQ(Import::Object::mimeType, QStringLiteral("x-application/ImportObject-serialized"));

    Import::Object item;
    item.tag = "rain";
    item.location = "/content/sounds/rain ☂.wav";
    item.kind = Import::Object::Music;
    item.category = "nature";
    Serialize::ObjectStorage storage;
    std::unique_ptr<Serialize::ISerializable> read(ArchiveTest::read(ArchiveTest::write(&item), storage));
    auto* back = dynamic_cast<Import::Object*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->tag, "rain");
    EXPECT_EQ(back->location, "/content/sounds/rain ☂.wav");
    EXPECT_EQ(back->remoteUrl, "");
    EXPECT_EQ(back->kind, Import::Object::Music);
    EXPECT_EQ(back->category, "nature");
}

TEST(PackageRecords, PackageWritesAddOnsAndResourcesInOrderAndNeverItsPath)
{
    Package::Object package;
    package.path = "/deployed/pack";
    package.overlays.resize(2);
    package.overlays[0].contentPath = "titles";
    package.overlays[0].translationDir = "lang";
    package.overlays[0].category2collection = {{"fun", "Title"}, {"arrows", "Sticker"}};
    package.overlays[0].resources = {resource("font", "f1", "a.ttf"), resource("image", "i1", "b.png")};
    package.overlays[1].contentPath = "callouts";

    QByteArray const bytes = ArchiveTest::write(&package);
    QStringList const body = BodyOutline::body(bytes, package);
    QString const first = BodyOutline::objectId(package.overlays[0]);
    QString const second = BodyOutline::objectId(package.overlays[1]);
    QString const r1 = BodyOutline::objectId(package.overlays[0].resources[0]);
    QString const r2 = BodyOutline::objectId(package.overlays[0].resources[1]);
    QStringList const expected {
        "overlays type=Array size=2",
        "  Item type=Item index=1",
        "    Data type=Package::CollectionAddOn objectId=" + first,
        "      contentPath type=String value=titles",
        "      translationDir type=String value=lang",
        "      category2collection type=Array size=2",
        "        Item type=Item index=1",
        "          Key type=String value=arrows",
        "          Value type=String value=Sticker",
        "        Item type=Item index=2",
        "          Key type=String value=fun",
        "          Value type=String value=Title",
        "      resources type=Array size=2",
        "        Item type=Item index=1",
        "          Data type=Package::Resource objectId=" + r1,
        "            type type=String value=font",
        "            id type=String value=f1",
        "            file type=String value=a.ttf",
        "        Item type=Item index=2",
        "          Data type=Package::Resource objectId=" + r2,
        "            type type=String value=image",
        "            id type=String value=i1",
        "            file type=String value=b.png",
        "  Item type=Item index=2",
        "    Data type=Package::CollectionAddOn objectId=" + second,
        "      contentPath type=String value=callouts",
        "      translationDir type=String value=",
        "      category2collection type=Array size=0",
        "      resources type=Array size=0",
    };
    EXPECT_EQ(body, expected);

    Serialize::ObjectStorage storage;
    std::unique_ptr<Serialize::ISerializable> read(ArchiveTest::read(bytes, storage));
    auto* back = dynamic_cast<Package::Object*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->path.empty());
    ASSERT_EQ(back->overlays.size(), 2u);
    EXPECT_EQ(back->overlays[0].category2collection, package.overlays[0].category2collection);
    ASSERT_EQ(back->overlays[0].resources.size(), 2u);
    EXPECT_EQ(back->overlays[0].resources[1].id, "i1");
    EXPECT_EQ(back->overlays[1].contentPath, "callouts");

    std::ostringstream log;
    Serialize::ILogger::fullDump(log, &package);
    std::string const text = log.str();
    std::size_t const overlays = text.find("overlays:");
    ASSERT_NE(overlays, std::string::npos);
    EXPECT_NE(text.find("path: /deployed/pack", overlays), std::string::npos) << text;
}

TEST(PackageRecords, DeployRequestCarriesFilesInOrderWithoutRoutingObject)
{
    Package::DeployRequest const request(
        {Types::String(QStringLiteral("b.vpack")), Types::String(QStringLiteral("a.vpack"))});
    EXPECT_EQ(request.routingObject(), nullptr);
    EXPECT_STREQ(request.objectType(), "N7Package6ObjectE");
    ASSERT_EQ(request.files.size(), 2u);
    EXPECT_EQ(request.files[0], QStringLiteral("b.vpack"));
    EXPECT_EQ(request.files[1], QStringLiteral("a.vpack"));
}
