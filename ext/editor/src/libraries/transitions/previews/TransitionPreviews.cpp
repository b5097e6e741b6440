// Renders the preview picture of every transition preset through the transitions' own processing:
// two generated stills mixed at mid-span; fails for a preset it cannot mix. Shelves them (see
// Types::PictureShelf) for ":/transitions/", with their resource list, into the folder given as the only
// argument.

#include "transitions/Registrator.h"
#include "transitions/SettingsFactory.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "MediaSource/TransitionSettingsRequester.h"
#include "Types/PictureShelf.h"

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <mediahub/CoreManager.h>
#include <mediahub/ILayerEffect.h>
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
#include <vector>

namespace {

using Vorlix::RefPtr;
namespace Proc = Vorlix::Proc;
using Container = EditorCollection::Container<Transition::Object>;

constexpr int kWidth = 128;
constexpr int kHeight = 72;

// The collection the registrator fills, as the browsers create it.
class Catalogue : public EditorCollection::View<Transition::Object>
{
public:
    Catalogue()
    {
        container = new Container;
        container->collectionId = EditorCollection::CollectionID::TRANSITIONS;
        doAdd(container, false);
    }
    ~Catalogue() override { doRemove(container); }

    Container* container;
};

// The outgoing still: a warm sky over a dark hill with a sun.
QImage outgoingStill()
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(250, 170, 60));
    sky.setColorAt(1, QColor(200, 60, 50));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(255, 235, 120));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(kWidth * 0.7, kHeight * 0.4), kHeight * 0.18, kHeight * 0.18);
    painter.setBrush(QColor(60, 30, 40));
    painter.drawEllipse(QPointF(kWidth * 0.3, kHeight * 1.3), kWidth * 0.7, kHeight * 0.6);
    return image;
}

// The incoming still: a cool sea under diagonal stripes of light.
QImage incomingStill()
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sea(0, 0, kWidth, kHeight);
    sea.setColorAt(0, QColor(40, 120, 200));
    sea.setColorAt(1, QColor(20, 50, 110));
    painter.fillRect(image.rect(), sea);
    painter.setPen(QPen(QColor(170, 230, 255, 160), 5));
    for (int x = -kHeight; x < kWidth; x += 24)
        painter.drawLine(x, kHeight, x + kHeight, 0);
    return image;
}

// Premultiplied ARGB32 is BGRA in memory on this platform, as the frames are.
RefPtr<Proc::IDataVideo> frameOf(QImage const& image)
{
    RefPtr<Proc::IDataVideo> frame = Proc::DataVideoFF::Create(Vorlix::PixFmt::BGRA,
        Vorlix::Conf::FrameInfo(static_cast<unsigned>(image.width()), static_cast<unsigned>(image.height())));
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(frame->GetPlaneData(0) + y * frame->GetLineSize(0), image.constScanLine(y), image.width() * 4);
    return frame;
}

QImage imageOf(Proc::IDataVideo const& frame)
{
    Vorlix::Conf::FrameInfo const info = frame.GetFrameInfo();
    QImage image(static_cast<int>(info.width), static_cast<int>(info.height), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), frame.GetPlaneData(0) + y * frame.GetLineSize(0), image.width() * 4);
    return image;
}

// The mix at mid-span, as the composition graphs drive a transition; a null image where the
// processing has no transition of the kind.
QImage previewOf(Transition::Object const& transition, QImage const& outgoing, QImage const& incoming)
{
    Transition::SettingsRequester const requester(&transition);
    if (!requester.settings)
        return {};
    RefPtr<Proc::IEffectVideo> effect
        = Vorlix::Core::CoreManager::Instance().GetEffectFactory()->CreateCompositionEffectVideo(
            requester.settings->GetClassId(), Proc::ImplNames::DEFAULT, requester.settings.get());
    auto* layered = dynamic_cast<Proc::IEffectVideoLayers*>(effect.get());
    if (!layered)
        return {};
    layered->SetProgress(Proc::TimeToProgress(0, 1000000, Proc::TimeToProgress::Linear));
    std::vector<RefPtr<Proc::IDataVideo>> layers {frameOf(outgoing), frameOf(incoming)};
    layered->ProcessLayers(layers, 500000);
    if (layers.size() != 1 || !layers[0])
        return {};
    return imageOf(*layers[0]);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    QDir const folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    EditorCollection::Controller<Transition::Object> controller;
    Catalogue catalogue;
    Transition::SettingsFactory const factory;
    Transition::Registrator registrator;
    // Every preset gets a picture, whatever the lists let into the program's collection.
    registrator.registerTransitions({}, {});

    QImage const outgoing = outgoingStill();
    QImage const incoming = incomingStill();
    Types::PictureShelf::Writer shelf;
    for (Transition::Object const* transition : catalogue.container->items) {
        QString const name = QString::fromStdString(transition->tag);
        QImage const picture = previewOf(*transition, outgoing, incoming);
        // A preset the processing cannot mix is a fault of the build, not a picture to stand in.
        if (picture.isNull()) {
            std::fprintf(stderr, "no processing mixes \"%s\"\n", transition->tag.c_str());
            return 1;
        }
        if (!shelf.add(name, picture)) {
            std::fprintf(stderr, "cannot shelve \"%s\"\n", qPrintable(name));
            return 1;
        }
    }
    if (!shelf.finish(folder, QStringLiteral("transitions.qrc"), QStringLiteral("/transitions"))) {
        std::fprintf(stderr, "cannot write the pictures into %s\n", qPrintable(folder.path()));
        return 1;
    }
    std::printf("transition previews: %zu pictures\n", catalogue.container->items.size());
    return 0;
}
