#include "ArchiveTestRecords.h"

#include "Serialize/LocalContentExtractor.h"
#include "Serialize/LocalContentReceiver.h"
#include "Types/Blob.h"
#include "Types/Image.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QRegularExpression>

using namespace ArchiveTest;

namespace {
Types::Image solid(QColor const& colour)
{
    QPixmap pixmap(3, 2);
    pixmap.fill(colour);
    return Types::Image(pixmap);
}
} // namespace

TEST(ArchiveContent, SameImageIsStoredOnceUnderOneBracedUuid)
{
    QMap<QString, QByteArray> contents;
    Serialize::LocalContentReceiver receiver(contents);
    Types::Image const image = solid(Qt::blue);
    QString const first = receiver.PutImage(&image);
    QString const second = receiver.PutImage(&image);
    EXPECT_EQ(first, second);
    EXPECT_EQ(contents.size(), 1);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"))
            .match(first)
            .hasMatch())
        << first.toStdString();
    EXPECT_TRUE(contents.value(first).startsWith("\x89PNG"));
}

TEST(ArchiveContent, EqualPixelsInTwoImagesAreTwoEntries)
{
    QMap<QString, QByteArray> contents;
    Serialize::LocalContentReceiver receiver(contents);
    Types::Image const a = solid(Qt::green);
    Types::Image const b = solid(Qt::green);
    EXPECT_NE(receiver.PutImage(&a), receiver.PutImage(&b));
    EXPECT_EQ(contents.size(), 2);
}

TEST(ArchiveContent, NullContentIsEmptyAndStoresNothing)
{
    QMap<QString, QByteArray> contents;
    Serialize::LocalContentReceiver receiver(contents);
    EXPECT_EQ(receiver.PutImage(nullptr), QStringLiteral("Empty"));
    EXPECT_EQ(receiver.PutBlob(nullptr), QStringLiteral("Empty"));
    EXPECT_TRUE(contents.isEmpty());

    Serialize::LocalContentExtractor extractor(contents);
    EXPECT_EQ(extractor.GetImage(QStringLiteral("Empty")), nullptr);
    EXPECT_EQ(extractor.GetBlob(QStringLiteral("Empty")), nullptr);
    EXPECT_EQ(extractor.GetBlob(QStringLiteral("unknown")), nullptr);
}

TEST(ArchiveContent, NameInAnotherCaseIsAnOrdinaryName)
{
    QMap<QString, QByteArray> contents;
    contents.insert(QStringLiteral("empty"), QByteArray("bytes"));
    Serialize::LocalContentExtractor extractor(contents);
    std::unique_ptr<Types::Blob> const blob(extractor.GetBlob(QStringLiteral("empty")));
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(*blob, QByteArray("bytes"));
}

TEST(ArchiveContent, GraphWithSharedImageAndBlobReadsBackEqualContent)
{
    Types::Image const image = solid(QColor(1, 2, 3));
    Types::Blob const blob(QByteArray("\x01\x00\x02", 3));
    Node a, b;
    a.image = &image;
    b.image = &image;
    a.blob = &blob;
    a.next = &b;

    QMap<QString, QByteArray> contents;
    QByteArray const bytes = write(&a, contents);
    EXPECT_EQ(contents.size(), 2); // one image, one blob

    Serialize::ObjectStorage storage;
    auto* copy = dynamic_cast<Node*>(read(bytes, contents, storage));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->image, nullptr);
    ASSERT_NE(copy->blob, nullptr);
    EXPECT_EQ(copy->image->toImage().pixelColor(0, 0), QColor(1, 2, 3));
    EXPECT_EQ(*copy->blob, blob);
    // Each reference is read as its own image object.
    ASSERT_NE(copy->next->image, nullptr);
    EXPECT_EQ(copy->next->image->size(), image.size());
    EXPECT_EQ(storage.count(), 3u);
    deleteGraph(copy);
}
