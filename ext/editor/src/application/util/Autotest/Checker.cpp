#include "util/Autotest/Checker.h"

#include "Composition/Object.h"
#include "EditorCollection/CollectionID.h"
#include "EditorCollection/ItemFetcher.h"
#include "Effect/Object.h"
#include "FrameToImage/FrameToImage.h"
#include "Media/File.h"
#include "Media/Video.h"
#include "PreviewProviders.h"
#include "Stream/StreamRequester.h"
#include "Transition/Object.h"
#include "Translation/Translator.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <procbase/IStreamVideo.h>

#include <glog/logging.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <memory>

namespace Checker {

namespace {

using Requester = StreamRequester<Media::Video, Vorlix::Proc::IStreamVideo>;

constexpr std::chrono::milliseconds kDefaultStreamWait {30000};

// Lets the media, preview and stream machinery work until the condition holds or the wait ends.
template <class Condition> bool waitUntil(Condition condition, std::chrono::milliseconds wait)
{
    QElapsedTimer clock;
    clock.start();
    // Wakes the wait when nothing else happens, so that the deadline is seen.
    QTimer ticker;
    ticker.start(20);
    QEventLoop loop;
    while (!condition()) {
        if (clock.elapsed() >= wait.count())
            return false;
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// A preview is only built once its sample pictures have been opened (or failed).
template <class Record> bool samplesSettled(Record const* preview)
{
    if (!preview)
        return true;
    for (Media::File const* file : preview->files) {
        if (file && !file->isOpened && !file->isFailed)
            return false;
    }
    return true;
}

Vorlix::RefPtr<Vorlix::Proc::IDataVideo> frameAt(Vorlix::Proc::IStreamVideo* stream, long long timeUs)
{
    stream->RequestSeek(timeUs, nullptr);
    stream->DoSeek();
    return stream->Read();
}

void savePicture(Vorlix::Proc::IStreamVideo* stream, long long timeUs, QString const& fileName)
{
    try {
        Vorlix::RefPtr<Vorlix::Proc::IDataVideo> frame = frameAt(stream, timeUs);
        // The last sample lies on the preview's end, where no frame starts: it shows the last frame.
        if (!frame && timeUs > 0)
            frame = frameAt(stream, timeUs - 1);
        if (!frame) {
            LOG(WARNING) << "No frame at " << timeUs << " us for " << fileName.toStdString();
            return;
        }
        std::unique_ptr<Types::Image> const image(frameToImage(frame, Qt::transparent));
        if (image)
            image->save(fileName, "PNG");
    } catch (std::exception const& error) {
        LOG(WARNING) << "Cannot read the frame at " << timeUs << " us for " << fileName.toStdString() << ": "
                     << error.what();
    }
}

} // namespace

std::vector<long long> sampleTimes(long long durationMs, int frameCount)
{
    std::vector<long long> times;
    if (frameCount < 1)
        return times;
    if (frameCount == 1) {
        times.push_back(0);
        return times;
    }
    int const count = std::min(frameCount, kMaxFrameCount);
    long long const step = durationMs * 1000 / (count - 1);
    times.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        times.push_back(step * i);
    return times;
}

QString fileNamePart(QString const& displayName)
{
    if (displayName == QLatin1String(".") || displayName == QLatin1String(".."))
        return QString();
    QString name = displayName;
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return name;
}

CollectionChecker::CollectionChecker(EffectPreviewProvider* provider)
    : m_effects(provider)
    , m_streamWait(kDefaultStreamWait)
{ }

CollectionChecker::CollectionChecker(TransitionPreviewProvider* provider)
    : m_transitions(provider)
    , m_streamWait(kDefaultStreamWait)
{ }

CollectionChecker::~CollectionChecker() = default;

void CollectionChecker::setStreamWait(std::chrono::milliseconds wait)
{
    m_streamWait = wait;
}

void CollectionChecker::checkVideoEffects(int frameCount, QString const& saveCheckPath)
{
    check<Effect::Object>(m_effects, EditorCollection::CollectionID::EFFECTS_VIDEO, frameCount, saveCheckPath);
}

void CollectionChecker::checkTransitions(int frameCount, QString const& saveCheckPath)
{
    check<Transition::Object>(m_transitions, EditorCollection::CollectionID::TRANSITIONS, frameCount, saveCheckPath);
}

template <class T, class Provider>
void CollectionChecker::check(
    Provider* provider, std::string const& collectionId, int frameCount, QString const& saveCheckPath)
{
    if (!provider) {
        LOG(ERROR) << "No preview provider to check the collection " << collectionId;
        return;
    }
    if (frameCount > kMaxFrameCount)
        LOG(WARNING) << "Frame count " << frameCount << " capped at " << kMaxFrameCount;

    EditorCollection::ItemFetcher<T> fetcher;
    std::deque<T const*> const items = fetcher.fetchItems(collectionId, std::string());
    if (!items.empty())
        provider->openSamples();
    if (!items.empty() && !waitUntil([provider] { return samplesSettled(provider->preview()); }, m_streamWait))
        LOG(ERROR) << "The preview samples did not open within " << m_streamWait.count() << " ms";
    for (T const* item : items) {
        provider->setTarget(item);
        auto const* preview = provider->preview();
        Composition::Object const* composition = preview ? preview->composition : nullptr;
        if (!composition || !composition->video) {
            LOG(ERROR) << "No preview to check for " << item->tag;
            continue;
        }
        std::vector<long long> const times = sampleTimes(preview->duration, frameCount);
        QString const displayName = Translator::translate(item->tag);
        QString const name = fileNamePart(displayName);
        if (name.isEmpty() && !displayName.isEmpty()) {
            LOG(ERROR) << "The name " << displayName.toStdString() << " cannot name a picture; skipped";
            continue;
        }

        Requester requester(composition->video, Requester::Callback());
        if (!waitUntil([&requester] { return requester.request()->isAvailable; }, m_streamWait)) {
            LOG(ERROR) << "The preview stream of " << item->tag << " did not come within " << m_streamWait.count()
                       << " ms; skipped";
            continue;
        }
        Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const stream = requester.stream();
        if (!stream) {
            LOG(ERROR) << "No preview stream for " << item->tag;
            continue;
        }

        QDir().mkpath(saveCheckPath);
        for (long long const time : times)
            savePicture(stream.get(), time, saveCheckPath + name + QLatin1Char('_') + QString::number(time) + ".png");
    }
}

void checkVideoEffects(int frameCount, QString saveCheckPath, EffectPreviewProvider* provider)
{
    CollectionChecker(provider).checkVideoEffects(frameCount, saveCheckPath);
}

void checkTransitions(int frameCount, QString saveCheckPath, TransitionPreviewProvider* provider)
{
    CollectionChecker(provider).checkTransitions(frameCount, saveCheckPath);
}

} // namespace Checker
