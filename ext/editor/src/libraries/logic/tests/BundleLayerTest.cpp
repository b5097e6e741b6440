#include "BundleTestSupport.h"

#include "Bundle/AbstractContentReceiver.h"
#include "Bundle/BundleDescription.h"
#include "Bundle/DefaultContentExtractor.h"
#include "Bundle/DescriptionParseRules.h"
#include "Bundle/FlatReader.h"
#include "Bundle/FlatWriter.h"
#include "Bundle/IContentReader.h"
#include "Bundle/WriteVersionsFile.h"
#include "Bundle/ZipReader.h"
#include "Bundle/ZipWriter.h"
#include "Types/Blob.h"
#include "Types/Image.h"

#include <corebase/Exception.h>
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QUrl>
#include <QXmlQuery>

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QRegularExpression>

#include <zlib.h>

#include <memory>
#include <stdexcept>

using namespace BundleTest;

namespace {

Bundle::DescriptionParseRules projectRules()
{
    return Bundle::DescriptionParseRules(QStringLiteral("versions.xml"), QStringLiteral("project.xml"));
}

// Entries in memory; counts the reads so a test can tell whether the bundle was touched.
class MapReader : public Bundle::IContentReader
{
public:
    bool GetContent(QString const& name, QByteArray& bytes) const override
    {
        ++reads;
        auto const found = entries.constFind(name);
        if (found == entries.constEnd())
            return false;
        bytes = found.value();
        return true;
    }
    QMap<QString, QByteArray> entries;
    mutable int reads = 0;
};

class MapWriter : public Bundle::IContentWriter
{
public:
    bool AddContent(QString const& name, QByteArray const& bytes) override
    {
        order.append(name);
        entries.insert(name, bytes);
        return true;
    }
    QStringList order;
    QMap<QString, QByteArray> entries;
};

class NumberedReceiver : public Bundle::AbstractContentReceiver
{
public:
    using Bundle::AbstractContentReceiver::AbstractContentReceiver;

protected:
    QString GenerateImageUuid(Types::Image const*) override { return QStringLiteral("i%1").arg(++m_count); }
    QString GenerateBlobUuid(Types::Blob const*) override { return QStringLiteral("b%1").arg(++m_count); }

private:
    int m_count = 0;
};

Types::Image solid(QColor const& colour)
{
    QPixmap pixmap(4, 3);
    pixmap.fill(colour);
    return Types::Image(pixmap);
}

QByteArray pngChunk(QByteArray const& type, QByteArray const& data)
{
    QByteArray chunk;
    QDataStream stream(&chunk, QIODevice::WriteOnly);
    stream << quint32(data.size());
    QByteArray const body = type + data;
    chunk += body;
    uLong const crc = crc32(0, reinterpret_cast<Bytef const*>(body.constData()), static_cast<uInt>(body.size()));
    QDataStream tail(&chunk, QIODevice::Append);
    tail << quint32(crc);
    return chunk;
}

// A few hundred bytes that announce a picture of width x height pixels.
QByteArray pngAnnouncing(quint32 width, quint32 height)
{
    QByteArray header;
    QDataStream stream(&header, QIODevice::WriteOnly);
    stream << width << height << quint8(8) << quint8(6) << quint8(0) << quint8(0) << quint8(0);
    QByteArray const zeros(64, '\0');
    QByteArray idat(compressBound(zeros.size()), '\0');
    uLongf length = static_cast<uLongf>(idat.size());
    compress(reinterpret_cast<Bytef*>(idat.data()), &length, reinterpret_cast<Bytef const*>(zeros.constData()),
        static_cast<uLong>(zeros.size()));
    idat.resize(static_cast<int>(length));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", idat)
        + pngChunk("IEND", QByteArray());
}

} // namespace

TEST(BundleDescriptor, IsWrittenAsOneItemElementWithFileThenVersion)
{
    auto const writer = std::make_shared<MapWriter>();
    Bundle::WriteVersionsFile(22, writer, projectRules());
    ASSERT_EQ(writer->order, QStringList {QStringLiteral("versions.xml")});
    EXPECT_EQ(writer->entries.value(QStringLiteral("versions.xml")),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<versions>\n"
                   "    <project file=\"project.xml\" version=\"22\"/>\n</versions>\n"));
}

TEST(BundleDescriptor, VersionAndManifestAreReadFromTheDescriptor)
{
    struct Case
    {
        char const* descriptor; // null: no descriptor at all
        int version;
        char const* manifest;
    };
    Case const cases[] = {
        {"<versions><project file=\"project.xml\" version=\"22\"/></versions>", 22, "project.xml"},
        {"<versions><project file=\"other.xml\" version=\"7\"/></versions>", 7, "other.xml"},
        {"<versions><project file=\"project.xml\"/></versions>", 0, "project.xml"},
        {"<versions><project file=\"project.xml\" version=\"\"/></versions>", 0, "project.xml"},
        {"<versions><project file=\"project.xml\" version=\"abc\"/></versions>", 0, "project.xml"},
        {"<versions><project version=\"3\"/></versions>", 3, ""},
        {"<other><project file=\"project.xml\" version=\"22\"/></other>", 0, ""},
        {"not xml at all", 0, ""},
        // A descriptor never declares a document type; one that does is not trusted.
        {"<!DOCTYPE versions [<!ENTITY v \"22\">]><versions><project file=\"p\" version=\"&v;\"/></versions>", 0, ""},
        {nullptr, 0, ""},
    };
    for (Case const& c : cases) {
        auto const reader = std::make_shared<MapReader>();
        if (c.descriptor)
            reader->entries.insert(QStringLiteral("versions.xml"), QByteArray(c.descriptor));
        Bundle::BundleDescription const description(reader, projectRules());
        EXPECT_EQ(description.bundleVersion(), c.version) << (c.descriptor ? c.descriptor : "(none)");
        EXPECT_EQ(description.manifestFile(), QString::fromLatin1(c.manifest)) << (c.descriptor ? c.descriptor : "");
    }
}

TEST(BundleDescriptor, QueriesEvaluateXQueryOverTheDescriptor)
{
    auto const reader = std::make_shared<MapReader>();
    reader->entries.insert(QStringLiteral("version.xml"),
        "<versions><project file=\"config.xml\" version=\"1\"/><additionals><uuid>abc</uuid></additionals></versions>");
    Bundle::BundleDescription const description(
        reader, Bundle::DescriptionParseRules(QStringLiteral("version.xml"), QStringLiteral("config.xml")));
    EXPECT_EQ(description.DoQuery(QStringLiteral("string(/versions/additionals/uuid)")), QStringLiteral("abc"));
    EXPECT_EQ(description.DoQuery(QStringLiteral("this is ( not a query")), QString());
}

// Plain path queries are answered without the query engine; the answers must be the engine's own.
TEST(BundleDescriptor, PlainPathQueriesAnswerAsTheQueryEngineDoes)
{
    char const* const descriptors[] = {
        "<versions><project file=\"config.xml\" version=\"1\"/><additionals><uuid>abc</uuid></additionals></versions>",
        "<versions><additionals><uuid>  a <b>b</b><![CDATA[<c>]]> &amp; d \n</uuid></additionals></versions>",
        "<versions><additionals/></versions>",
        "<versions><additionals><uuid>one</uuid><uuid>two</uuid></additionals></versions>",
        "<versions><additionals><uuid>one</uuid></additionals><additionals><uuid>two</uuid></additionals></versions>",
        "<versions><project version=\"1\"/><project version=\"2\"/></versions>",
        "<versions><other><project version=\"5\"/></other><project file=\"f\"/></versions>",
        "<versions xmlns=\"urn:x\"><project version=\"3\"/></versions>",
        "<v:versions xmlns:v=\"urn:x\"><project version=\"3\"/></v:versions>",
        "<versions><project x:version=\"4\" xmlns:x=\"urn:x\"/></versions>",
        "<versions><project version=\"6\"/></versions><!-- after -->",
        "<versions><project version=\"6\"></versions>",
        "<versions><additionals><uuid>x</uuid></additionals></versions><more/>",
        "",
    };
    QString const queries[] = {
        QStringLiteral("string(/versions/project/attribute::version)"),
        QStringLiteral("string(/versions/project/attribute::file)"),
        QStringLiteral("string(/versions/additionals/uuid)"),
        QStringLiteral("string(/versions/additionals)"),
    };
    for (char const* descriptor : descriptors) {
        auto const reader = std::make_shared<MapReader>();
        reader->entries.insert(QStringLiteral("version.xml"), QByteArray(descriptor));
        Bundle::BundleDescription const description(
            reader, Bundle::DescriptionParseRules(QStringLiteral("version.xml"), QStringLiteral("config.xml")));
        for (QString const& query : queries) {
            QByteArray bytes(descriptor);
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QXmlQuery engine(QXmlQuery::XQuery10);
            QString expected;
            QStringList results;
            if (engine.setFocus(&buffer)) {
                engine.setQuery(query, QUrl());
                if (engine.isValid() && engine.evaluateTo(&results) && !results.isEmpty())
                    expected = results.first();
            }
            EXPECT_EQ(description.DoQuery(query), expected) << descriptor << " " << query.toStdString();
        }
    }
}

TEST(BundleContent, ReceiverStoresEachDistinctImageOnceAndNamesNoneEmpty)
{
    auto const writer = std::make_shared<MapWriter>();
    NumberedReceiver receiver(writer);
    Types::Image const image = solid(Qt::red);
    Types::Blob const blob(QByteArray("\x00\x01\x02", 3));

    QString const first = receiver.PutImage(&image);
    EXPECT_EQ(first, QStringLiteral("images/i1.png"));
    EXPECT_EQ(receiver.PutImage(&image), first);
    EXPECT_EQ(receiver.PutBlob(&blob), QStringLiteral("blob/b2.blob"));
    EXPECT_EQ(receiver.PutImage(nullptr), QStringLiteral("empty"));
    EXPECT_EQ(receiver.PutBlob(nullptr), QStringLiteral("empty"));

    EXPECT_EQ(writer->order, (QStringList {QStringLiteral("images/i1.png"), QStringLiteral("blob/b2.blob")}));
    EXPECT_TRUE(writer->entries.value(first).startsWith("\x89PNG"));
    EXPECT_EQ(writer->entries.value(QStringLiteral("blob/b2.blob")), blob);
}

TEST(BundleContent, ExtractorGivesNullForEmptyMissingAndBrokenEntries)
{
    auto const reader = std::make_shared<MapReader>();
    reader->entries.insert(QStringLiteral("Empty"), QByteArray("bytes"));
    reader->entries.insert(QStringLiteral("images/broken.png"), QByteArray("not a png"));
    // A tiny file announcing 60000 x 60000 pixels is refused before anything is decoded.
    reader->entries.insert(QStringLiteral("images/bomb.png"), pngAnnouncing(60000, 60000));
    Bundle::DefaultContentExtractor extractor(reader);

    EXPECT_EQ(extractor.GetImage(QStringLiteral("empty")), nullptr);
    EXPECT_EQ(extractor.GetBlob(QStringLiteral("empty")), nullptr);
    EXPECT_EQ(reader->reads, 0);

    std::unique_ptr<Types::Blob> const other(extractor.GetBlob(QStringLiteral("Empty")));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(*other, QByteArray("bytes"));
    EXPECT_EQ(extractor.GetImage(QStringLiteral("images/missing.png")), nullptr);
    EXPECT_EQ(extractor.GetBlob(QStringLiteral("blob/missing.blob")), nullptr);
    EXPECT_EQ(extractor.GetImage(QStringLiteral("images/broken.png")), nullptr);
    EXPECT_EQ(extractor.GetImage(QStringLiteral("images/bomb.png")), nullptr);
}

// The same entries go through either form of bundle and come back.
class BundleForms : public Klipwerk::Test::TempDir, public ::testing::WithParamInterface<bool>
{
protected:
    bool zipped() const { return GetParam(); }
    QString bundlePath() const { return filePath(zipped() ? QStringLiteral("b.zip") : QStringLiteral("b")); }
    std::shared_ptr<Bundle::IContentWriter> makeWriter() const
    {
        if (zipped())
            return std::make_shared<Bundle::ZipWriter>(bundlePath());
        return std::make_shared<Bundle::FlatWriter>(bundlePath());
    }
    std::shared_ptr<Bundle::IContentReader> makeReader() const
    {
        if (zipped())
            return std::make_shared<Bundle::ZipReader>(bundlePath());
        return std::make_shared<Bundle::FlatReader>(bundlePath());
    }
};

TEST_P(BundleForms, ImagesBlobsAndManifestReadBackAsWritten)
{
    Types::Image const image = solid(QColor(10, 20, 30));
    Types::Blob const blob(QByteArray(1000, 'x') + QByteArray("\0end", 4));
    QString imageName;
    QString blobName;
    {
        auto const writer = makeWriter();
        Bundle::WriteVersionsFile(22, writer, projectRules());
        NumberedReceiver receiver(writer);
        imageName = receiver.PutImage(&image);
        blobName = receiver.PutBlob(&blob);
        writer->AddContent(QStringLiteral("project.xml"), QByteArray("<Archive/>"));
    }

    auto const reader = makeReader();
    Bundle::BundleDescription const description(reader, projectRules());
    EXPECT_EQ(description.bundleVersion(), 22);
    ASSERT_EQ(description.manifestFile(), QStringLiteral("project.xml"));
    QByteArray manifest;
    ASSERT_TRUE(reader->GetContent(description.manifestFile(), manifest));
    EXPECT_EQ(manifest, QByteArray("<Archive/>"));

    Bundle::DefaultContentExtractor extractor(reader);
    std::unique_ptr<Types::Image> const readImage(extractor.GetImage(imageName));
    ASSERT_NE(readImage, nullptr);
    EXPECT_EQ(readImage->size(), image.size());
    EXPECT_EQ(readImage->toImage().pixelColor(1, 1), QColor(10, 20, 30));
    std::unique_ptr<Types::Blob> const readBlob(extractor.GetBlob(blobName));
    ASSERT_NE(readBlob, nullptr);
    EXPECT_EQ(*readBlob, blob);

    QByteArray untouched("kept");
    EXPECT_FALSE(reader->GetContent(QStringLiteral("missing"), untouched));
    EXPECT_EQ(untouched, QByteArray("kept"));
}

TEST_P(BundleForms, WriterCreatesTheMissingFolderChain)
{
    QString const path
        = filePath(QStringLiteral("a/b/c/") + (zipped() ? QStringLiteral("x.zip") : QStringLiteral("x")));
    {
        std::shared_ptr<Bundle::IContentWriter> writer;
        if (zipped())
            writer = std::make_shared<Bundle::ZipWriter>(path);
        else
            writer = std::make_shared<Bundle::FlatWriter>(path);
        writer->AddContent(QStringLiteral("images/one.png"), QByteArray("1"));
    }
    std::shared_ptr<Bundle::IContentReader> reader;
    if (zipped())
        reader = std::make_shared<Bundle::ZipReader>(path);
    else
        reader = std::make_shared<Bundle::FlatReader>(path);
    QByteArray bytes;
    EXPECT_TRUE(reader->GetContent(QStringLiteral("images/one.png"), bytes));
    EXPECT_EQ(bytes, QByteArray("1"));
}

INSTANTIATE_TEST_SUITE_P(ZipAndFolder, BundleForms, ::testing::Values(true, false),
    [](::testing::TestParamInfo<bool> const& info) { return info.param ? "Zip" : "Folder"; });

class ZipBundle : public Klipwerk::Test::TempDir
{
};

TEST_F(ZipBundle, EntriesAreFilesInWrittenOrderWithNamesCompared)
{
    QString const path = filePath(QStringLiteral("b.zip"));
    {
        Bundle::ZipWriter writer(path);
        writer.AddContent(QStringLiteral("versions.xml"), "v");
        writer.AddContent(QStringLiteral("images/A.png"), "upper");
        writer.AddContent(QStringLiteral("images/a.png"), "lower");
        writer.AddContent(QStringLiteral("project.xml"), "p");
    }
    EXPECT_EQ(zipEntries(path),
        (QStringList {QStringLiteral("versions.xml"), QStringLiteral("images/A.png"), QStringLiteral("images/a.png"),
            QStringLiteral("project.xml")}));
    Bundle::ZipReader const reader(path);
    QByteArray upper;
    QByteArray lower;
    ASSERT_TRUE(reader.GetContent(QStringLiteral("images/A.png"), upper));
    ASSERT_TRUE(reader.GetContent(QStringLiteral("images/a.png"), lower));
    EXPECT_EQ(upper, QByteArray("upper"));
    EXPECT_EQ(lower, QByteArray("lower"));
    QByteArray none;
    EXPECT_FALSE(reader.GetContent(QStringLiteral("IMAGES/a.png"), none));
}

TEST_F(ZipBundle, AbandonedWritingLeavesTheOldFileAndACompletedOneReplacesIt)
{
    QString const path = filePath(QStringLiteral("project.zip"));
    QString const folder = this->path();
    ASSERT_TRUE(writeFile(path, "the old project"));
    try {
        Bundle::ZipWriter writer(path);
        writer.AddContent(QStringLiteral("versions.xml"), "half");
        throw std::runtime_error("serialisation failed");
    } catch (std::runtime_error const&) { }
    EXPECT_EQ(readFile(path), QByteArray("the old project"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList {QStringLiteral("project.zip")});

    {
        Bundle::ZipWriter writer(path);
        writer.AddContent(QStringLiteral("versions.xml"), "new");
        // Until the writer is released the old file stays.
        EXPECT_EQ(readFile(path), QByteArray("the old project"));
    }
    EXPECT_EQ(zipEntries(path), QStringList {QStringLiteral("versions.xml")});
}

TEST_F(ZipBundle, WriterOnAPathThatCannotHoldAFileThrows)
{
    ASSERT_TRUE(writeFile(filePath(QStringLiteral("file")), "a file, not a folder"));
    EXPECT_THROW(Bundle::ZipWriter(filePath(QStringLiteral("file/x.zip"))), Vorlix::Exception);
}

TEST_F(ZipBundle, ReaderRefusesOversizedAndDamagedEntries)
{
    QString const path = filePath(QStringLiteral("b.zip"));
    QByteArray const big(4096, 'z');
    ASSERT_TRUE(writeZip(path, {{QStringLiteral("big"), big}, {QStringLiteral("small"), "ok"}}));
    Bundle::ZipReader const limited(path, 1024);
    QByteArray bytes;
    EXPECT_FALSE(limited.GetContent(QStringLiteral("big"), bytes));
    EXPECT_TRUE(limited.GetContent(QStringLiteral("small"), bytes));

    // Flip bytes inside the first entry's compressed data.
    QByteArray zip = readFile(path);
    int const nameLength = 3;
    int const dataStart = 30 + nameLength;
    for (int i = dataStart + 2; i < dataStart + 8; ++i)
        zip[i] = static_cast<char>(zip[i] ^ 0x5a);
    ASSERT_TRUE(writeFile(path, zip));
    Bundle::ZipReader const damaged(path);
    QByteArray kept("kept");
    EXPECT_FALSE(damaged.GetContent(QStringLiteral("big"), kept));
    EXPECT_EQ(kept, QByteArray("kept"));
}

class FolderBundle : public Klipwerk::Test::TempDir
{
};

TEST_F(FolderBundle, AddingAnExistingNameReplacesTheFile)
{
    Bundle::FlatWriter writer(path());
    writer.AddContent(QStringLiteral("config.xml"), "first, longer content");
    writer.AddContent(QStringLiteral("config.xml"), "second");
    EXPECT_EQ(readFile(filePath(QStringLiteral("config.xml"))), QByteArray("second"));
}

TEST_F(FolderBundle, NamesAndLinksLeadingOutOfTheFolderAreRefused)
{
    QString const bundle = filePath(QStringLiteral("bundle"));
    QString const outside = filePath(QStringLiteral("secret.txt"));
    ASSERT_TRUE(writeFile(outside, "secret"));
    ASSERT_TRUE(QDir().mkpath(bundle + QStringLiteral("/images")));
    ASSERT_TRUE(QFile::link(outside, bundle + QStringLiteral("/images/link.png")));

    Bundle::FlatReader const reader(bundle);
    for (QString const& name : {QStringLiteral("../secret.txt"), outside, QStringLiteral("images/../../secret.txt"),
             QStringLiteral("images/link.png"), QStringLiteral("images")}) {
        QByteArray bytes;
        EXPECT_FALSE(reader.GetContent(name, bytes)) << name.toStdString();
        EXPECT_TRUE(bytes.isEmpty());
    }

    Bundle::FlatWriter writer(bundle);
    EXPECT_THROW(writer.AddContent(QStringLiteral("../written.txt"), "x"), Vorlix::Exception);
    EXPECT_FALSE(QFile::exists(filePath(QStringLiteral("written.txt"))));
}
