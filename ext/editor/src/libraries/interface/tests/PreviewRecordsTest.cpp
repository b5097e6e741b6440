#include "ArchiveTestRecords.h"
#include "BodyOutline.h"

#include "Composition/Object.h"
#include "Effect/Object.h"
#include "Media/File.h"
#include "Media/FileTarget.h"
#include "Preview/Object.h"
#include "Serialize/ILogger.h"
#include "Serialize/ObjectFactory.h"
#include "StaticPreview/ImageObject.h"
#include "StaticPreview/WaveformObject.h"
#include "Types/Blob.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <QColor>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

Types::Image* redImage()
{
    QPixmap pixmap(4, 3);
    pixmap.fill(QColor(Qt::red));
    return new Types::Image(pixmap);
}

} // namespace

TEST(PreviewRecords, RegisteredPreviewsComeBackEmptyUnderTheirName)
{
    Media::File file;
    Composition::Object composition;
    Effect::Object effect;
    Serialize::ObjectFactory factory;
    for (char const* name : {"TransitionPreview", "OverlayPreview", "EffectPreview", "ImportPreview", "FilePreview"}) {
        std::unique_ptr<Serialize::ISerializable> created(factory.CreateObject(name));
        ASSERT_NE(created, nullptr) << name;
        EXPECT_EQ(created->GetNameInArchive(), name);
        QByteArray const bytes = ArchiveTest::write(created.get());
        EXPECT_TRUE(BodyOutline::body(bytes, *created).isEmpty()) << name;
        Serialize::ObjectStorage storage;
        std::unique_ptr<Serialize::ISerializable> read(ArchiveTest::read(bytes, storage));
        ASSERT_NE(read, nullptr) << name;
        EXPECT_EQ(read->GetNameInArchive(), name);
    }

    Preview::EffectPreview preview;
    preview.files = {&file};
    preview.duration = 3000;
    preview.target = &effect;
    preview.composition = &composition;
    Serialize::ObjectStorage storage;
    std::unique_ptr<Serialize::ISerializable> read(ArchiveTest::read(ArchiveTest::write(&preview), storage));
    auto* back = dynamic_cast<Preview::EffectPreview*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->files.empty());
    EXPECT_EQ(back->duration, 0);
    EXPECT_EQ(back->target, nullptr);
    EXPECT_EQ(back->composition, nullptr);

    // The log shows the fields in order.
    std::ostringstream log;
    Serialize::ILogger::fullDump(log, &preview);
    std::string const text = log.str();
    std::size_t const files = text.find("files: [(1)");
    std::size_t const duration = text.find("duration: 3000");
    std::size_t const target = text.find("target:");
    std::size_t const compositionAt = text.find("composition:");
    ASSERT_NE(files, std::string::npos) << text;
    EXPECT_LT(files, duration);
    EXPECT_LT(duration, target);
    EXPECT_LT(target, compositionAt);
    EXPECT_NE(compositionAt, std::string::npos);
}

TEST(PreviewRecords, RuntimePreviewsCannotBeReadBack)
{
    Preview::FileTargetPreview fileTarget;
    Preview::TransformationEnvelopePreview envelope;
    EXPECT_EQ(fileTarget.GetNameInArchive(), "FileTargetPreview");
    EXPECT_EQ(envelope.GetNameInArchive(), "TransformationEnvelopePreview");
    for (Serialize::ISerializable const* preview : {static_cast<Serialize::ISerializable const*>(&fileTarget),
             static_cast<Serialize::ISerializable const*>(&envelope)}) {
        QByteArray const bytes = ArchiveTest::write(preview);
        Serialize::ObjectStorage storage;
        EXPECT_THROW(ArchiveTest::read(bytes, storage), std::domain_error) << preview->GetNameInArchive();
    }
}

TEST(PreviewRecords, StaticPreviewsCarryTheirTypeInTheBasePart)
{
    Serialize::ObjectFactory factory;
    struct
    {
        char const* name;
        int type;
        char const* contentKey;
    } const cases[] = {
        {"StaticPreview::Object", 0, nullptr},
        {"StaticPreview::ImageObject", 1, "image type=ImageRef ref=Empty"},
        {"StaticPreview::WaveformObject", 2, "waveform type=BlobRef"},
    };
    for (auto const& c : cases) {
        std::unique_ptr<Serialize::ISerializable> created(factory.CreateObject(c.name));
        auto* preview = dynamic_cast<StaticPreview::Object*>(created.get());
        ASSERT_NE(preview, nullptr) << c.name;
        EXPECT_EQ(preview->type, c.type) << c.name;
        QStringList const body = BodyOutline::bodyOf(*preview);
        QString const type = QStringLiteral("type type=int32_t value=%1").arg(c.type);
        if (!c.contentKey) {
            EXPECT_EQ(body, QStringList {type});
            continue;
        }
        ASSERT_EQ(body.size(), 3) << c.name << ": " << body.join('|').toStdString();
        EXPECT_EQ(body[0], "BaseOfObject type=StaticPreview::Object objectId=" + BodyOutline::objectId(*preview));
        EXPECT_EQ(body[1], "  " + type);
        EXPECT_TRUE(body[2].startsWith(c.contentKey)) << body[2].toStdString();
    }
}

TEST(PreviewRecords, PicturePreviewOwnsACopyOfWhatItReads)
{
    StaticPreview::ImageObject preview(redImage());
    QMap<QString, QByteArray> contents;
    QByteArray const bytes = ArchiveTest::write(&preview, contents);

    Serialize::ObjectStorage storage;
    std::unique_ptr<StaticPreview::ImageObject> back(
        dynamic_cast<StaticPreview::ImageObject*>(ArchiveTest::read(bytes, contents, storage)));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->type, 1);
    ASSERT_NE(back->image, nullptr);
    EXPECT_EQ(back->image->size(), QSize(4, 3));
    // Deleting the preview before its storage (and the storage after it) must both be safe.
    back.reset();
}

TEST(PreviewRecords, ClonesHoldContentOfTheirOwn)
{
    StaticPreview::Object const base;
    EXPECT_EQ(base.clone(), nullptr);

    StaticPreview::ImageObject const empty;
    std::unique_ptr<StaticPreview::Object> emptyClone(empty.clone());
    auto* emptyImage = dynamic_cast<StaticPreview::ImageObject*>(emptyClone.get());
    ASSERT_NE(emptyImage, nullptr);
    EXPECT_EQ(emptyImage->image, nullptr);
    EXPECT_EQ(emptyImage->type, 1);
    EXPECT_NE(emptyImage->id, empty.id);

    StaticPreview::ImageObject const picture(redImage());
    std::unique_ptr<StaticPreview::ImageObject> pictureClone(picture.clone());
    ASSERT_NE(pictureClone->image, nullptr);
    EXPECT_NE(pictureClone->image, picture.image);
    EXPECT_EQ(pictureClone->image->size(), picture.image->size());

    Types::Blob const bytes(QByteArray("waveform bytes"));
    StaticPreview::WaveformObject const waveform(&bytes);
    std::unique_ptr<StaticPreview::WaveformObject> waveformClone(waveform.clone());
    ASSERT_NE(waveformClone->waveform, nullptr);
    EXPECT_NE(waveformClone->waveform, &bytes);
    EXPECT_EQ(*waveformClone->waveform, bytes);
    EXPECT_EQ(waveformClone->waveform->constData(), bytes.constData()) << "the bytes are shared";
    EXPECT_EQ(waveformClone->type, 2);

    StaticPreview::WaveformObject const silent;
    std::unique_ptr<StaticPreview::WaveformObject> silentClone(silent.clone());
    EXPECT_EQ(silentClone->waveform, nullptr);
}
