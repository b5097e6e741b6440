#include "BundleTestSupport.h"

#include "Bundle/DeserializeHolder.h"
#include "Bundle/ProjectBundle.h"
#include "PubSub/Object.h"
#include "Serialize/Archive.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"
#include "Serialize/ObjectStorage.h"
#include "Types/Blob.h"
#include "Types/Image.h"

#include <corebase/Exception.h>
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <memory>

using namespace BundleTest;

namespace BundleTest {

// A record with images, a blob and a pointer to another of its kind.
class Holder : public virtual Serialize::ISerializable, public virtual PubSub::Object
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override { return new Holder; }
    };

    std::string GetNameInArchive() const override { return "BundleTest::Holder"; }
    void Serialize(Serialize::ISerializer& serializer) const override { Serialize::SerializeRecord(*this, serializer); }
    void Deserialize(Serialize::IDeserializer& deserializer) override
    {
        Serialize::DeserializeRecord(*this, deserializer);
    }
    void Logging(Serialize::ILogger& logger) const override { Serialize::LogRecord(*this, logger); }

    template <class Archive> void InteractionWithArchive(Archive& archive)
    {
        Serialize::field(archive, "number", number);
        Serialize::field(archive, "picture", picture);
        Serialize::field(archive, "samePicture", samePicture);
        Serialize::field(archive, "noPicture", noPicture);
        Serialize::field(archive, "data", data);
        Serialize::field(archive, "next", next);
    }

    int number = 0;
    Types::Image const* picture = nullptr;
    Types::Image const* samePicture = nullptr;
    Types::Image const* noPicture = nullptr;
    Types::Blob const* data = nullptr;
    Holder* next = nullptr;
};

Serialize::Registrator const s_holder("BundleTest::Holder", new Holder::Creator);

} // namespace BundleTest

namespace {

class ProjectBundle : public Klipwerk::Test::TempDir
{
protected:
    ProjectBundle()
    {
        QPixmap pixmap(5, 4);
        pixmap.fill(QColor(200, 100, 50));
        image = Types::Image(pixmap);
        blob = Types::Blob(QByteArray("\x01\x02\x00\x03", 4));
        root.number = 7;
        root.picture = &image;
        root.samePicture = &image;
        root.data = &blob;
        root.next = &child;
        child.number = 8;
        child.picture = &image;
    }

    // Reads the root through a holder and checks the graph came back whole.
    static void expectSameGraph(Serialize::ISerializable* read)
    {
        auto* const holder = dynamic_cast<Holder*>(read);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->number, 7);
        ASSERT_NE(holder->picture, nullptr);
        EXPECT_EQ(holder->picture->size(), QSize(5, 4));
        EXPECT_EQ(holder->picture->toImage().pixelColor(2, 2), QColor(200, 100, 50));
        ASSERT_NE(holder->samePicture, nullptr);
        EXPECT_EQ(holder->noPicture, nullptr);
        ASSERT_NE(holder->data, nullptr);
        EXPECT_EQ(*holder->data, QByteArray("\x01\x02\x00\x03", 4));
        ASSERT_NE(holder->next, nullptr);
        EXPECT_EQ(holder->next->number, 8);
        ASSERT_NE(holder->next->picture, nullptr);
        delete holder->next;
        delete holder;
    }

    Types::Image image;
    Types::Blob blob;
    Holder root;
    Holder child;
};

} // namespace

TEST_F(ProjectBundle, WrittenBundleHasDescriptorFirstContentBetweenAndArchiveLast)
{
    QString const path = filePath(QStringLiteral("folders/that/do/not/exist/project.kwp"));
    ASSERT_TRUE(State::WriteBundle(path, &root));

    QStringList const entries = zipEntries(path);
    ASSERT_EQ(entries.size(), 4) << entries.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(entries.first(), QStringLiteral("versions.xml"));
    EXPECT_EQ(entries.last(), QStringLiteral("project.xml"));
    QRegularExpression const uuid(
        QStringLiteral("^(images/\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}\\.png|"
                       "blob/\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}\\.blob)$"));
    EXPECT_TRUE(uuid.match(entries[1]).hasMatch()) << entries[1].toStdString();
    EXPECT_TRUE(uuid.match(entries[2]).hasMatch()) << entries[2].toStdString();
    EXPECT_NE(entries[1].left(4), entries[2].left(4)); // one image, one blob
    EXPECT_EQ(State::GetBundleVersion(path), 22);

    Serialize::ObjectStorage storage;
    Serialize::ISerializable* read = nullptr;
    {
        State::DeserializeHolder holder(path, storage);
        static_cast<Serialize::IDeserializer&>(holder) & read;
    }
    expectSameGraph(read);
}

TEST_F(ProjectBundle, VersionIsZeroForAnythingThatIsNoProjectBundle)
{
    ASSERT_TRUE(writeFile(filePath(QStringLiteral("text.kwp")), "some text"));
    ASSERT_TRUE(writeZip(filePath(QStringLiteral("bare.zip")), {{QStringLiteral("project.xml"), "<Archive/>"}}));
    ASSERT_TRUE(writeZip(filePath(QStringLiteral("versionless.zip")),
        {{QStringLiteral("versions.xml"), "<versions><project file=\"project.xml\"/></versions>"}}));
    for (QString const& name : {QStringLiteral("missing.kwp"), QStringLiteral("text.kwp"), QStringLiteral("bare.zip"),
             QStringLiteral("versionless.zip"), QString()})
        EXPECT_EQ(State::GetBundleVersion(filePath(name)), 0) << name.toStdString();
    EXPECT_EQ(State::GetBundleVersion(path()), 0);
    EXPECT_EQ(State::GetSupportedMinVersion(), 2);
    EXPECT_EQ(State::GetSupportedMaxVersion(), 22);
}

TEST_F(ProjectBundle, FailedWritingReportsFalseAndKeepsTheOldFile)
{
    QString const blocker = filePath(QStringLiteral("file"));
    ASSERT_TRUE(writeFile(blocker, "in the way"));
    EXPECT_FALSE(State::WriteBundle(blocker + QStringLiteral("/project.kwp"), &root));
    EXPECT_EQ(readFile(blocker), QByteArray("in the way"));
}

TEST_F(ProjectBundle, GraphsGoThroughMemoryWithoutTouchingTheDisk)
{
    QByteArray bytes;
    QMap<QString, QByteArray> blobs;
    State::WriteBundle(bytes, blobs, &root);
    EXPECT_TRUE(bytes.contains("BundleTest::Holder"));
    EXPECT_EQ(blobs.size(), 2); // one image, one blob
    EXPECT_TRUE(QDir(path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    Serialize::ObjectStorage storage;
    Serialize::ISerializable* read = nullptr;
    {
        State::DeserializeHolder holder(bytes, blobs, storage);
        static_cast<Serialize::IDeserializer&>(holder) & read;
    }
    expectSameGraph(read);
}

TEST_F(ProjectBundle, DamagedBundlesFailWithAClearError)
{
    QString const good = filePath(QStringLiteral("good.kwp"));
    ASSERT_TRUE(State::WriteBundle(good, &root));
    QByteArray const whole = readFile(good);

    struct Case
    {
        char const* what;
        QByteArray bytes;
    };
    Case const cases[] = {
        {"cut in half", whole.left(whole.size() / 2)},
        {"cut before the directory", whole.left(whole.size() - 30)},
        {"not a zip", QByteArray("PK\x03\x04 but nothing more")},
        {"empty", QByteArray()},
    };
    for (Case const& c : cases) {
        QString const path = filePath(QStringLiteral("damaged.kwp"));
        ASSERT_TRUE(writeFile(path, c.bytes));
        Serialize::ObjectStorage storage;
        EXPECT_THROW(State::DeserializeHolder(path, storage), Vorlix::Exception) << c.what;
    }

    // A manifest the descriptor does not name is as good as none.
    QString const nameless = filePath(QStringLiteral("nameless.kwp"));
    ASSERT_TRUE(writeZip(nameless,
        {{QStringLiteral("versions.xml"), "<versions><project version=\"22\"/></versions>"},
            {QStringLiteral("project.xml"), "<Archive/>"}}));
    Serialize::ObjectStorage storage;
    EXPECT_THROW(State::DeserializeHolder(nameless, storage), Vorlix::Exception);
}

TEST_F(ProjectBundle, ManifestNamedByTheDescriptorIsTheOneRead)
{
    QByteArray bytes;
    QMap<QString, QByteArray> blobs;
    Holder single;
    single.number = 41;
    State::WriteBundle(bytes, blobs, &single);
    QString const path = filePath(QStringLiteral("other.kwp"));
    ASSERT_TRUE(writeZip(path,
        {{QStringLiteral("versions.xml"), "<versions><project file=\"other.xml\" version=\"22\"/></versions>"},
            {QStringLiteral("project.xml"), "<Archive/>"}, {QStringLiteral("other.xml"), bytes}}));
    Serialize::ObjectStorage storage;
    Serialize::ISerializable* read = nullptr;
    {
        State::DeserializeHolder holder(path, storage);
        static_cast<Serialize::IDeserializer&>(holder) & read;
    }
    std::unique_ptr<Holder> const holder(dynamic_cast<Holder*>(read));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->number, 41);
}
