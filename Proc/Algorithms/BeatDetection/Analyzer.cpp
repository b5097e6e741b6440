#include "Analyzer.h"

#include <cmath>
#include <limits>

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>
#include <glog/logging.h>

#include <audiofilters/IFilterAudioBlock.h>
#include <corebase/Exception.h>
#include <mediahub/IFilterFactory.h>
#include <procbase/ImplNames.h>
#include <procbase/ProcException.h>

#include "SpectralFlux.h"

namespace Vorlix::Proc::BeatDetection {

namespace {

// Pause, Resume and Stop signal without the pause mutex, so a wake-up can slip in between the
// worker's flag check and its wait: waking now and then bounds that to one period.
const boost::chrono::milliseconds kPauseRecheck(50);

} // namespace

struct Analyzer::Impl
{
    boost::intrusive_ptr<IStreamAudio> stream; // prepared: 16-bit mono blocks of blockDuration
    boost::mutex threadMutex; // guards the thread object, not the run
    std::unique_ptr<boost::thread> thread;
    boost::condition_variable_any pauseCondition;
    boost::mutex pauseMutex; // held by the worker for each block

    // Joins and discards the worker; false when called on the worker itself, which cannot wait for itself.
    // The thread object stays in place while joining, so that Stop still reaches the worker meanwhile.
    bool joinThread()
    {
        boost::thread* worker = nullptr;
        {
            boost::lock_guard<boost::mutex> lock(threadMutex);
            if (thread && thread->get_id() == boost::this_thread::get_id())
                return false;
            worker = thread.get();
        }
        if (worker && worker->joinable())
            worker->join();
        boost::lock_guard<boost::mutex> lock(threadMutex);
        thread.reset();
        return true;
    }
};

Analyzer::Analyzer(boost::intrusive_ptr<IStreamAudio> input, const boost::intrusive_ptr<const IFilterFactory>& factory)
    : m_impl(std::make_unique<Impl>())
{
    if (!input || !factory)
        VORLIX_THROW(InvalidArgumentException, "Beat analyzer needs an input stream and a filter factory");
    const auto format = input->GetFormatCodec();
    if (!format)
        VORLIX_THROW(ProcException, "Beat analyzer input has no audio format");
    const Conf::SampleInfo inputInfo = format->GetSampleInfo();
    inputSampleRate = inputInfo.GetFrequency();

    RefPtr<IFilterAudioConverter> converter = factory->CreateAudioConverter(input, ImplNames::DEFAULT);
    Conf::SampleInfo mono;
    mono.Init(Conf::SampleFormatS16, inputSampleRate, Conf::ChannelLayoutMono);
    converter->SetOutputFormat(mono);

    // The factory has no block filter: it comes from the platform's audio filters directly.
    RefPtr<IFilterAudioBlock> blocks = CreateAudioBlockFilter(converter, ImplNames::DEFAULT);
    blocks->SetBlockDuration(blockDuration);
    m_impl->stream = blocks;
}

Analyzer::~Analyzer()
{
    if (m_paused.load())
        Stop();
    if (!m_impl->joinThread())
        m_impl->thread->detach(); // released from inside one of its own events
    m_running.exchange(false);
    m_impl->stream.reset();
}

void Analyzer::Start()
{
    if (m_running.exchange(true))
        VORLIX_THROW(ProcException, "Thread is started already.");
    try {
        boost::lock_guard<boost::mutex> lock(m_impl->threadMutex);
        if (m_impl->thread && m_impl->thread->joinable())
            m_impl->thread->detach();
        m_impl->thread = std::make_unique<boost::thread>(&Analyzer::Thread, this);
    } catch (...) {
        m_running.exchange(false);
        throw;
    }
}

void Analyzer::Pause()
{
    m_paused.exchange(true);
    m_impl->pauseCondition.notify_all();
    if (m_handler)
        m_handler->OnPause();
}

void Analyzer::Resume()
{
    m_paused.exchange(false);
    m_impl->pauseCondition.notify_all();
    if (m_handler)
        m_handler->OnResume();
}

void Analyzer::Stop()
{
    if (!IsRunning())
        return;
    m_paused.exchange(false);
    m_impl->pauseCondition.notify_all();
    boost::lock_guard<boost::mutex> lock(m_impl->threadMutex);
    if (m_impl->thread)
        m_impl->thread->interrupt();
}

void Analyzer::WaitUntilStopped()
{
    if (m_impl->joinThread())
        m_running.exchange(false);
}

bool Analyzer::IsRunning() const
{
    return m_running.load();
}

int Analyzer::GetProgress() const
{
    return -1;
}

long long Analyzer::GetPosition() const
{
    return std::numeric_limits<long long>::min();
}

void Analyzer::SetEventsHandler(IProcessingEvents* handler)
{
    m_handler = handler;
}

std::map<long long, double> Analyzer::Beats()
{
    if (IsRunning())
        WaitUntilStopped();
    return m_beats;
}

void Analyzer::Thread()
{
    IProcessingEvents* const handler = m_handler;
    try {
        if (handler)
            handler->OnStart();

        IStreamAudio& stream = *m_impl->stream;
        stream.RequestSeek(0, nullptr);
        stream.DoSeek();

        SpectralFlux flux(inputSampleRate, hopDuration, windowDuration);
        const std::size_t readSize = 2 * static_cast<std::size_t>(flux.hop());
        long long hopCounter = 0;

        for (;;) {
            RefPtr<IDataAudio> block = stream.Read();
            if (!block)
                break;

            const unsigned char* bytes = block->GetPlaneData(0);
            std::size_t byteCount = bytes ? block->GetPlaneSize() : 0;
            // A plane may be padded beyond its samples.
            byteCount = std::min<std::size_t>(byteCount, static_cast<std::size_t>(block->GetSampleCount()) * 2);

            const long long estimate
                = (stream.GetDuration() / blockDuration) * static_cast<long long>(byteCount / readSize);

            boost::unique_lock<boost::mutex> pauseLock(m_impl->pauseMutex);
            while (m_paused.load())
                m_impl->pauseCondition.wait_for(pauseLock, kPauseRecheck);

            flux.consumeBlock(bytes, byteCount, [&] {
                ++hopCounter;
                if (hopCounter % 100 == 0 && estimate > 0 && handler)
                    handler->OnProgress(
                        static_cast<int>(static_cast<double>(hopCounter) / estimate * 100.0), 0, 0, 0, 0);
            });

            boost::this_thread::interruption_point();
            pauseLock.unlock();
            block.reset();
        }

        const int width = static_cast<int>(std::llround(0.06 / hopDuration));
        m_beats = flux.pickBeats(peakThreshold, averageDecay, width);

        if (handler) {
            handler->OnProgress(100, 0, 0, 0, 0);
            handler->OnStop();
        }
    } catch (const boost::thread_interrupted&) {
        finishStopped(handler);
    } catch (...) {
        // Whatever the failure, the worker ends through OnException rather than terminating.
        m_beats.clear();
        reportFailure(handler, std::current_exception());
    }
}

void Analyzer::finishStopped(IProcessingEvents* handler)
{
    m_beats.clear();
    if (!handler)
        return;
    try {
        handler->OnProgress(100, 0, 0, 0, 0);
        handler->OnStop();
    } catch (const boost::thread_interrupted&) {
        // Already stopping.
    } catch (...) {
        reportFailure(handler, std::current_exception());
    }
}

void Analyzer::reportFailure(IProcessingEvents* handler, std::exception_ptr error)
{
    if (!handler) {
        LOG(ERROR) << "Beat analysis failed without an events handler";
        return;
    }
    try {
        handler->OnException(error);
    } catch (...) {
        LOG(ERROR) << "Beat analysis events handler threw from OnException";
    }
}

} // namespace Vorlix::Proc::BeatDetection
