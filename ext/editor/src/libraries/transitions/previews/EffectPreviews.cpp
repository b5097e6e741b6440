// Renders the preview picture of every video effect preset through the effects' own processing: a
// generated still run for half a second of clip time. A preset that the settings factory does not
// answer yet gets no picture; one it answers but nothing processes fails the run (with
// --allow-missing it is only reported). Shelves them (see Types::PictureShelf) for ":/effects/", with
// their resource list, into the folder given as the first argument.

#include "effects/Registrator.h"
#include "effects/SettingsFactory.h"
#include "effects/VideoRecords.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "Effect/SettingsRequester.h"
#include "Types/PictureShelf.h"

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <mediahub/CoreManager.h>
#include <mediahub/IEffect.h>
#include <procbase/ImplNames.h>
#include <procbase/TimeToProgress.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using Vorlix::RefPtr;
namespace Proc = Vorlix::Proc;
namespace Conf = Vorlix::Conf;
using Container = EditorCollection::Container<Effect::Object>;

constexpr int kWidth = 128;
constexpr int kHeight = 72;
// Effects that look back (trails, film frames) show themselves after a few frames.
constexpr long long kFrameUs = 40000;
constexpr int kFrames = 13;

// The collection the registrator fills, as the browsers create it.
class Catalogue : public EditorCollection::View<Effect::Object>
{
public:
    Catalogue()
    {
        container = new Container;
        container->collectionId = EditorCollection::CollectionID::EFFECTS_VIDEO;
        doAdd(container, false);
    }
    ~Catalogue() override { doRemove(container); }

    Container* container;
};

// A meadow under a blue sky with a sun, a red house and a green lawn: colours, edges and flat areas
// for every kind of effect to act on.
QImage still()
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHeight * 0.6);
    sky.setColorAt(0, QColor(40, 110, 210));
    sky.setColorAt(1, QColor(160, 205, 245));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 220, 90));
    painter.drawEllipse(QPointF(kWidth * 0.8, kHeight * 0.22), kHeight * 0.13, kHeight * 0.13);
    painter.setBrush(QColor(0, 200, 0));
    painter.drawRect(QRectF(0, kHeight * 0.6, kWidth, kHeight * 0.4));
    painter.setBrush(QColor(200, 40, 40));
    painter.drawRect(QRectF(kWidth * 0.18, kHeight * 0.38, kWidth * 0.22, kHeight * 0.3));
    painter.setBrush(QColor(90, 50, 30));
    painter.drawPolygon(QPolygonF({QPointF(kWidth * 0.15, kHeight * 0.4), QPointF(kWidth * 0.29, kHeight * 0.2),
        QPointF(kWidth * 0.43, kHeight * 0.4)}));
    painter.setBrush(QColor(250, 250, 250));
    painter.drawRect(QRectF(kWidth * 0.26, kHeight * 0.5, kWidth * 0.06, kHeight * 0.18));
    return image;
}

// An upright picture as a project shows it: the middle of the still, between transparent bars.
QImage upright(QImage const& picture, int width)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    int const left = (kWidth - width) / 2;
    painter.drawImage(QPoint(left, 0), picture, QRect(left, 0, width, kHeight));
    return image;
}

// Premultiplied ARGB32 is BGRA in memory on this platform, as the frames are.
RefPtr<Proc::IDataVideo> frameOf(QImage const& image, long long time)
{
    RefPtr<Proc::IDataVideo> frame = Proc::DataVideoFF::Create(Vorlix::PixFmt::BGRA,
        Conf::FrameInfo(static_cast<unsigned>(image.width()), static_cast<unsigned>(image.height())));
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(frame->GetPlaneData(0) + y * frame->GetLineSize(0), image.constScanLine(y), image.width() * 4);
    frame->SetTimeStamp(time);
    frame->SetDuration(kFrameUs);
    return frame;
}

QImage imageOf(Proc::IDataVideo const& frame)
{
    Conf::FrameInfo const info = frame.GetFrameInfo();
    QImage image(static_cast<int>(info.width), static_cast<int>(info.height), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), frame.GetPlaneData(0) + y * frame.GetLineSize(0), image.width() * 4);
    return image;
}

enum class Outcome { Made, NotAnswered, Failed };

// The last of the frames of the still through the effect, driven as a clip's effects are.
Outcome previewOf(Effect::Object const& effect, QImage const& picture, QImage& result)
{
    bool const uprightClip = effect.id == Effect::FixVertVideo::TYPE_ID;
    int const uprightWidth = kHeight * kHeight / kWidth;
    Conf::FrameInfo const clip(uprightClip ? uprightWidth : kWidth, kHeight);
    QImage const input = uprightClip ? upright(picture, uprightWidth) : picture;
    Effect::SettingsRequester const requester(&effect, clip);
    if (!requester.settings)
        return Outcome::NotAnswered;
    RefPtr<Proc::IEffectVideo> const processing
        = Vorlix::Core::CoreManager::Instance().GetEffectFactory()->CreateEffectVideo(
            requester.settings->GetClassId(), requester.implName, requester.settings.get());
    if (!processing) {
        std::fprintf(stderr, "no processing for \"%s\" (settings class %u)\n", effect.tag.c_str(),
            requester.settings->GetClassId());
        return Outcome::Failed;
    }
    processing->SetProgress(Proc::TimeToProgress(0, 1000000, Proc::TimeToProgress::Linear));
    RefPtr<Proc::IDataVideo> frame;
    try {
        for (int i = 0; i < kFrames; ++i) {
            frame = frameOf(input, i * kFrameUs);
            processing->Process(frame);
        }
    } catch (std::exception const& error) {
        std::fprintf(stderr, "\"%s\" failed: %s\n", effect.tag.c_str(), error.what());
        return Outcome::Failed;
    }
    if (!frame || frame->GetPixelFormat() != Vorlix::PixFmt::BGRA || frame->GetFrameInfo().width == 0) {
        std::fprintf(stderr, "\"%s\" gave no picture\n", effect.tag.c_str());
        return Outcome::Failed;
    }
    result = imageOf(*frame);
    return Outcome::Made;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    bool const allowMissing = argc == 3 && std::string(argv[2]) == "--allow-missing";
    if (argc != 2 && !allowMissing) {
        std::fprintf(stderr, "usage: %s <output folder> [--allow-missing]\n", argv[0]);
        return 2;
    }
    QDir const folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    EditorCollection::Controller<Effect::Object> controller;
    Catalogue catalogue;
    Effect::SettingsFactory const factory;
    Effect::Registrator registrator;
    // Every preset gets a picture, whatever the lists let into the program's collection.
    registrator.registerVideoEffects({}, {});

    QImage const picture = still();
    Types::PictureShelf::Writer shelf;
    int made = 0;
    int failed = 0;
    for (Effect::Object const* effect : catalogue.container->items) {
        QImage preview;
        Outcome const outcome = previewOf(*effect, picture, preview);
        if (outcome == Outcome::Failed)
            ++failed;
        if (outcome != Outcome::Made)
            continue;
        QString const name = QString::fromStdString(effect->tag);
        if (!shelf.add(name, preview)) {
            std::fprintf(stderr, "cannot shelve \"%s\"\n", qPrintable(name));
            return 1;
        }
        ++made;
    }
    if (!shelf.finish(folder, QStringLiteral("effects.qrc"), QStringLiteral("/effects"))) {
        std::fprintf(stderr, "cannot write the pictures into %s\n", qPrintable(folder.path()));
        return 1;
    }
    std::printf("effect previews: %d pictures of %zu presets\n", made, catalogue.container->items.size());
    // A preset that is answered but cannot be processed is a fault of the build, not a missing picture.
    return failed && !allowMissing ? 1 : 0;
}
