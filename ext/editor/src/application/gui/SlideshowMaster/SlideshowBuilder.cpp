#include "gui/SlideshowMaster/SlideshowBuilder.h"

#include "gui/SlideshowMaster/FileWaiter.h"
#include "gui/SlideshowMaster/SlideshowBuilderImpl.h"

#include "Analysis/BeatDetectionHelper.h"
#include "Composition/Object.h"
#include "Media/File.h"
#include "Slideshow/Audio.h"
#include "Slideshow/Object.h"
#include "Slideshow/Slide.h"
#include "Timeline/Object.h"

#include <Util/Scheduler.h>

#include <QEventLoop>

namespace {

int g_live = 0;

constexpr int kProgressIntervalMs = 100;

bool isFinal(Progress::State state)
{
    return state == Progress::Failed || state == Progress::Cancelled || state == Progress::Finished;
}

} // namespace

SlideshowBuilder::SlideshowBuilder(Timeline::Object const* timeline, QObject* parent)
    : QObject(parent)
    , m_impl(std::make_unique<Impl>(*this, timeline))
    , m_progressScheduler(std::make_unique<Vorlix::Util::Scheduler<SlideshowBuilder>>(
          this, &SlideshowBuilder::handleProgress, kProgressIntervalMs))
{
    ++g_live;
}

SlideshowBuilder::~SlideshowBuilder()
{
    m_progressScheduler.reset();
    m_impl.reset();
    --g_live;
}

int SlideshowBuilder::liveCount()
{
    return g_live;
}

void SlideshowBuilder::setTransitionSeedSource(std::function<unsigned long long()> source)
{
    Impl::seedSource() = std::move(source);
}

long long SlideshowBuilder::totalDuration() const
{
    Timeline::Object const* timeline = m_impl->target();
    return timeline ? timeline->trackDuration(timeline->trackTiming(TrackTypes::MainVideo)) : 0;
}

void SlideshowBuilder::build(Slideshow::Object const* slideshow)
{
    if (!slideshow || m_state == Running || m_state == Paused)
        return;
    m_state = Running;

    QList<Media::File const*> files;
    for (Slideshow::Audio const* audio : slideshow->audios) {
        if (audio && audio->file && audio->file->isOpening)
            files << audio->file;
    }
    for (Slideshow::Slide const* slide : slideshow->slides) {
        if (slide && slide->file && slide->file->isOpening)
            files << slide->file;
    }

    QEventLoop loop;
    connect(this, &SlideshowBuilder::canceled, &loop, [&loop] { loop.exit(1); });
    connect(this, &SlideshowBuilder::beatsReady, &loop, [&loop] { loop.exit(0); });

    if (!files.isEmpty()) {
        FileWaiter waiter(files, nullptr);
        connect(&waiter, &FileWaiter::filesHandled, &loop, [&loop] { loop.exit(0); });
        if (!waiter.isSettled() && loop.exec() != 0)
            return;
    }
    if (m_state == Aborted)
        return;

    m_impl->follow(slideshow);
    m_impl->fetchTransitions(slideshow->transitionPack);

    if (slideshow->adjustSlidesToBeats && !m_impl->usableAudios.empty()) {
        m_startingHelpers = true;
        for (Slideshow::Audio const* audio : m_impl->usableAudios) {
            if (m_state == Aborted) {
                m_startingHelpers = false;
                return;
            }
            Media::File const* file = audio->file;
            if (!file || !file->composition || !file->composition->audio)
                continue;
            auto helper = std::make_shared<BeatDetectionHelper>(file->composition->audio, nullptr);
            connect(helper.get(), &BeatDetectionHelper::stateChanged, this, &SlideshowBuilder::controlBeatHelpersState);
            m_impl->beatHelpers[audio] = helper;
            helper->start();
        }
        m_startingHelpers = false;
        for (auto const& entry : m_impl->beatHelpers) {
            connect(
                entry.second.get(), &BeatDetectionHelper::progress, this, [this] { m_progressScheduler->schedule(); });
        }
        if (m_state != Running)
            return;
        // Helpers that ended while they were started, or none at all, leave nothing to wait for.
        if (helpersFinal()) {
            bool const cancelled = helperCancelled();
            controlBeatHelpersState();
            if (cancelled)
                return;
        } else if (loop.exec() != 0) {
            return;
        }
    }
    // The user's answer to a question asked while waiting may have been to stop.
    if (m_state == Aborted)
        return;

    // Without its timeline the build has not been done.
    if (!m_impl->fillTimeline())
        return;
    m_state = Done;
    emit done();
}

void SlideshowBuilder::pause()
{
    for (auto const& entry : m_impl->beatHelpers)
        entry.second->pause();
    m_state = Paused;
}

void SlideshowBuilder::resume()
{
    for (auto const& entry : m_impl->beatHelpers)
        entry.second->resume();
    m_state = Running;
}

void SlideshowBuilder::abort()
{
    m_state = Aborted;
    if (m_impl->beatHelpers.empty()) {
        emit canceled();
        return;
    }
    bool running = false;
    for (auto const& entry : m_impl->beatHelpers) {
        Progress::State const state = entry.second->currentState();
        if (state == Progress::Idle || state == Progress::Running) {
            running = running || state == Progress::Running;
            entry.second->cancel();
        }
    }
    if (!running || helpersFinal())
        return;
    QEventLoop loop;
    connect(this, &SlideshowBuilder::canceled, &loop, &QEventLoop::quit);
    loop.exec();
}

bool SlideshowBuilder::helpersFinal() const
{
    for (auto const& entry : m_impl->beatHelpers) {
        if (!isFinal(entry.second->currentState()))
            return false;
    }
    return true;
}

bool SlideshowBuilder::helperCancelled() const
{
    for (auto const& entry : m_impl->beatHelpers) {
        if (entry.second->currentState() == Progress::Cancelled)
            return true;
    }
    return false;
}

void SlideshowBuilder::controlBeatHelpersState()
{
    if (m_startingHelpers || !helpersFinal())
        return;
    if (helperCancelled())
        emit canceled();
    else
        emit beatsReady();
}

void SlideshowBuilder::handleProgress()
{
    auto const& helpers = m_impl->beatHelpers;
    if (helpers.empty())
        return;
    int sum = 0;
    for (auto const& entry : helpers)
        sum += entry.second->currentProgress();
    emit progress(0, 100, sum / static_cast<int>(helpers.size()));
}
