#include "rtaudiosdl/AudioRendererSDL.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>

#include <boost/current_function.hpp>
#include <boost/exception/info.hpp>
#include <glog/logging.h>

#include <corebase/Exception.h>
#include <formatconf/IFormatCodecAudio.h>
#include <framealloc/Blob.h>
#include <rtengine/PlayerEvent.h>
#include <rtengine/PlayerMutex.h>
#include <rtengine/SmartTimer.h>
#include <sdlhost/SDLManager.h>

#include "rtaudiosdl/DeviceAudioError.h"
#include "rtaudiosdl/SoundLibSDL20.h"

namespace Vorlix::Player {

namespace {

constexpr long long NoTime = LLONG_MIN;
constexpr unsigned WakePeriodMs = 100;
constexpr unsigned TimerEventFlags = 9;
constexpr unsigned CreateSuspended = 1;
constexpr int PlayThreadPriority = 4;
constexpr unsigned PlayFlags = 1;

[[noreturn]] void ThrowDeviceError(const char* description, const char* method)
{
    DeviceAudioError error;
    error << ErrorDescription(description) << PlayerException::TagMethodName(method)
          << ErrorCallStack(CaptureCallStack(2)) << ErrorFileName(__FILE__)
          << boost::throw_function(BOOST_CURRENT_FUNCTION) << boost::throw_file(__FILE__)
          << boost::throw_line(__LINE__);
    throw error;
}

} // namespace

struct AudioRendererSDL::Impl
{
    std::atomic<IAudioRendererObserver*> observer {nullptr};
    RefPtr<ISoundLib> soundLib;
    // Guards only the pointer, so that IsPlaying never waits for a fill that reads from the engine.
    mutable std::mutex bufferMutex;
    RefPtr<ISoundBuffer> soundBuffer;
    PlayerThreadPtr playThread;
    boost::thread::id playThreadId;
    PlayerEvent* wakeEvent = nullptr;
    std::unique_ptr<SmartTimer> timer;
    std::atomic<bool> stopRequest {false};
    PlayerMutex controlLock;
    PlayerMutex fillLock;
    PlayerMutex timeLock;
    unsigned ringSize = 0;
    RefPtr<Proc::IDataAudio> currentData;
    int consumed = 0;
    int leftover = 0;
    RefPtr<Proc::Blob> stash;
    long long lastTime = 0;
    long long previousTime = 0;
    long long halfTimes[2] = {0, 0};
    std::atomic<int> lastFilledHalf {NoHalf};
    std::atomic<int> fillingHalf {NoHalf};
    std::atomic<int> volume {100};
    unsigned long long bytesPerSecond = 0;
    IAudioDataProvider* provider = nullptr;
    double total = 0.0;
    std::atomic<long long> startPosition {0};
    std::atomic<int> readyCount {0};
    int channels = 0;
    int bitsPerSample = 0;
    int sampleRate = 0;
};

AudioRendererSDL::AudioRendererSDL()
    : d(new Impl)
{
    SDLManager::Get()->OnAudioDeviceCreate();
    d->soundLib = CreateSoundLib();
    d->wakeEvent = PlayerCreateEvent(false, false);
    if (!d->soundLib) {
        // The destructor does not run for a failed constructor: undo the announcement here.
        PlayerCloseHandle(d->wakeEvent);
        d->wakeEvent = nullptr;
        SDLManager::Get()->OnAudioDeviceDestroy();
        ThrowDeviceError("CreateSoundLib FAILED", "AudioRendererSDL::AudioRendererSDL()");
    }
}

AudioRendererSDL::~AudioRendererSDL()
{
    {
        PlayerMutexLock lock(&d->controlLock);
        ReleaseAudio();
        d->soundLib.reset();
        PlayerCloseHandle(d->wakeEvent);
        d->wakeEvent = nullptr;
    }
    SDLManager::Get()->OnAudioDeviceDestroy();
}

RefPtr<ISoundLib> AudioRendererSDL::CreateSoundLib()
{
    return PVImplSDL20::CreateSoundLib();
}

RefPtr<ISoundBuffer> AudioRendererSDL::soundBuffer() const
{
    std::lock_guard<std::mutex> lock(d->bufferMutex);
    return d->soundBuffer;
}

bool AudioRendererSDL::Initialize(IAudioDataProvider* provider)
{
    if (!provider || !d->soundLib) {
        PlayerMutexLock fill(&d->fillLock);
        d->provider = provider;
        return false;
    }
    ReleaseAudio();

    // Asked before the renderer's locks: the provider's own lock comes before the clock lock.
    const RefPtr<const Conf::IFormatCodecAudio> codec = provider->GetFormatCodec();
    PlayerMutexLock fill(&d->fillLock);
    PlayerMutexLock time(&d->timeLock);
    d->provider = provider;
    if (!codec)
        return false;
    const Conf::SampleInfo info = codec->GetSampleInfo();
    d->bitsPerSample = info.GetBitsPerSample();
    d->channels = info.GetChannels();
    d->sampleRate = info.GetFrequency();
    const int blockAlign = d->bitsPerSample * d->channels / 8;
    if (blockAlign <= 0 || d->sampleRate <= 0)
        return false;
    d->bytesPerSecond = static_cast<unsigned long long>(d->sampleRate) * static_cast<unsigned>(blockAlign);
    d->ringSize = static_cast<unsigned>(d->bytesPerSecond);

    SoundFormat format;
    format.sampleFormat = info.GetSampleFormat();
    format.channels = static_cast<std::uint16_t>(d->channels);
    format.samplesPerSecond = d->sampleRate;
    format.averageBytesPerSecond = static_cast<std::int32_t>(d->bytesPerSecond);
    format.blockAlign = static_cast<std::uint16_t>(blockAlign);
    format.bitsPerSample = static_cast<std::uint16_t>(d->bitsPerSample);

    d->readyCount = 0;
    SoundBufferDesc desc;
    desc.flags = 1;
    desc.bufferBytes = d->ringSize;
    desc.format = &format;
    if (!SDLManager::Get()->OnAudioDeviceOpen())
        return false;
    RefPtr<ISoundBuffer> buffer = d->soundLib->CreateSoundBuffer(&desc, this);
    if (!buffer)
        return false;
    {
        std::lock_guard<std::mutex> lock(d->bufferMutex);
        d->soundBuffer = buffer;
    }

    if (!d->stash)
        d->stash = Proc::Blob::Create(static_cast<std::size_t>(d->channels) * (d->bitsPerSample / 8) * d->sampleRate);
    buffer->SetVolume(d->volume);
    return true;
}

bool AudioRendererSDL::Start(IAudioRendererObserver* observer)
{
    {
        PlayerMutexLock lock(&d->controlLock);
        if (!d->playThread) {
            StartThread(observer);
            return true;
        }
        d->observer.exchange(observer);
        if (!ControlThreadAudio(ThreadResume))
            return true;
    }
    // The device keeps running while paused, so the output is live again at once; the engine waits
    // for this on every resume.
    if (IAudioRendererObserver* waiting = d->observer.exchange(nullptr))
        waiting->ReadyForUse();
    return true;
}

bool AudioRendererSDL::StartThread(IAudioRendererObserver* observer)
{
    d->observer.exchange(observer);
    PlayerMutexLock lock(&d->controlLock);
    const RefPtr<ISoundBuffer> buffer = soundBuffer();
    if (!buffer || !d->wakeEvent || d->timer || d->playThread)
        return false;

    d->stopRequest = false;
    // A wake left over from an earlier thread would let the new one fill the second half first.
    PlayerResetEvent(d->wakeEvent);
    d->playThread = PlayerCreateThread(0, &AudioRendererSDL::AudioPlayProc, this, CreateSuspended, &d->playThreadId);
    bool ok = static_cast<bool>(d->playThread);
    if (ok) {
        PlayerSetThreadPriority(d->playThread, PlayThreadPriority);
        {
            PlayerMutexLock fill(&d->fillLock);
            d->consumed = 0;
            d->leftover = 0;
        }
        buffer->SetCurrentPosition(0);
        ok = PlayerResumeThread(d->playThread) != -1 && buffer->SetVolume(d->volume) == 0
            && buffer->Play(PlayFlags) == 0;
    }

    if (ok) {
        ReadyForUse();
        FillSoundBuffer(FirstHalf);
        d->timer.reset(
            new SmartTimer(WakePeriodMs, SmartTimer::eventAsCallback(d->wakeEvent), nullptr, TimerEventFlags));
        return true;
    }

    d->timer.reset();
    if (buffer->IsPlaying())
        buffer->Stop();
    if (d->playThread) {
        d->stopRequest = true;
        PlayerResumeThread(d->playThread);
        PlayerSetEvent(d->wakeEvent);
        PlayerWaitForSingleObject(d->playThread, PlayerEvent::Infinite);
        PlayerCloseHandle(d->playThread);
    }
    return false;
}

void AudioRendererSDL::Stop()
{
    PlayerMutexLock lock(&d->controlLock);
    if (d->playThread)
        ControlThreadAudio(ThreadPause);
}

bool AudioRendererSDL::IsPlaying()
{
    const RefPtr<ISoundBuffer> buffer = soundBuffer();
    return buffer && buffer->IsPlaying();
}

bool AudioRendererSDL::PauseThread(bool pause)
{
    PlayerMutexLock lock(&d->controlLock);
    return PauseInternal(pause);
}

bool AudioRendererSDL::PauseInternal(bool pause)
{
    return ControlThreadAudio(pause ? ThreadPause : ThreadResume);
}

bool AudioRendererSDL::ControlThreadAudio(ThreadActions action)
{
    const RefPtr<ISoundBuffer> buffer = soundBuffer();
    if (!d->playThread || !buffer)
        return false;

    if (action == ThreadResume) {
        if (d->lastFilledHalf == NoHalf) {
            {
                PlayerMutexLock fill(&d->fillLock);
                d->consumed = 0;
                d->leftover = 0;
            }
            // Cursor first: moving it discards what was queued, and the first half is refilled now.
            buffer->SetCurrentPosition(0);
            FillSoundBuffer(FirstHalf);
        }
        PlayerResumeThread(d->playThread);
        buffer->Play(PlayFlags);
        if (!d->timer)
            d->timer.reset(
                new SmartTimer(WakePeriodMs, SmartTimer::eventAsCallback(d->wakeEvent), nullptr, TimerEventFlags));
        return true;
    }
    if (action == ThreadPause) {
        if (buffer->IsPlaying())
            buffer->Stop();
        // Nothing is filled while paused: the wake-ups end until the resume.
        d->timer.reset();
        if (PlayerGetCurrentThreadId() == d->playThreadId)
            return true;
        // Taken so that no pass is under way once the caller goes on.
        PlayerMutexLock fill(&d->fillLock);
        PlayerSuspendThread(d->playThread);
        return true;
    }
    return false;
}

bool AudioRendererSDL::StopThread(bool wait)
{
    PlayerMutexLock lock(&d->controlLock);
    if (!d->playThread)
        return true;
    d->timer.reset();
    const RefPtr<ISoundBuffer> buffer = soundBuffer();
    if (buffer && buffer->IsPlaying()) {
        buffer->SetCurrentPosition(0);
        buffer->Stop();
    }
    d->stopRequest = true;
    PlayerResumeThread(d->playThread);
    PlayerSetEvent(d->wakeEvent);
    if (wait && PlayerGetCurrentThreadId() != d->playThreadId)
        PlayerWaitForSingleObject(d->playThread, PlayerEvent::Infinite);
    PlayerCloseHandle(d->playThread);
    --d->readyCount;
    return true;
}

void AudioRendererSDL::ReleaseAudio()
{
    StopThread(true);
    PlayerMutexLock fill(&d->fillLock);
    PlayerMutexLock time(&d->timeLock);
    d->stash.reset();
    // Closed outside the pointer's mutex: closing waits for SDL's callback thread.
    RefPtr<ISoundBuffer> closing;
    {
        std::lock_guard<std::mutex> lock(d->bufferMutex);
        closing.swap(d->soundBuffer);
    }
    closing.reset();
    d->consumed = 0;
    d->leftover = 0;
    d->total = 0.0;
    d->halfTimes[0] = d->halfTimes[1] = 0;
    d->lastFilledHalf = NoHalf;
    d->fillingHalf = NoHalf;
    d->currentData.reset();
}

void AudioRendererSDL::SetStartingPosition(long long position)
{
    PlayerMutexLock fill(&d->fillLock);
    PlayerMutexLock time(&d->timeLock);
    d->currentData.reset();
    d->consumed = 0;
    d->leftover = 0;
    d->lastFilledHalf = NoHalf;
    d->lastTime = 0;
    d->previousTime = 0;
    d->startPosition = position;
    d->total = 0.0;
    d->halfTimes[0] = d->halfTimes[1] = 0;
    if (const RefPtr<ISoundBuffer> buffer = soundBuffer())
        buffer->SetCurrentPosition(0);
}

long long AudioRendererSDL::GetCurrentPosition()
{
    return d->startPosition + GetCurPlayTime(false);
}

void AudioRendererSDL::SetVolume(int volume)
{
    d->volume = volume;
    if (const RefPtr<ISoundBuffer> buffer = soundBuffer())
        buffer->SetVolume(volume);
}

int AudioRendererSDL::GetVolume() const
{
    return d->volume;
}

void AudioRendererSDL::ReadyForUse()
{
    if (++d->readyCount != 2)
        return;
    if (IAudioRendererObserver* observer = d->observer.exchange(nullptr))
        observer->ReadyForUse();
}

RefPtr<Proc::IDataAudio> AudioRendererSDL::ReadAudioFromProvider()
{
    RefPtr<Proc::IDataAudio> data = d->provider->GetAudioData();
    if (data) {
        int rate = data->GetSampleInfo().GetFrequency();
        if (rate <= 0)
            rate = d->sampleRate;
        d->total += static_cast<double>(data->GetSampleCount()) * 1000000.0 / rate;
    }
    return data;
}

bool AudioRendererSDL::FillSoundBuffer(Buffers half)
{
    const RefPtr<ISoundBuffer> buffer = soundBuffer();
    if (!buffer)
        return false;

    PlayerMutexLock fill(&d->fillLock);
    const int bytesPerSample = d->bitsPerSample / 8;
    long long startTime = NoTime;
    if (d->provider) {
        startTime = static_cast<long long>(d->total + 0.5);
        const int unwritten = d->leftover - d->consumed;
        if (unwritten > 0)
            startTime -= static_cast<long long>(unwritten) * 1000000 / static_cast<long long>(d->bytesPerSecond);
        if (d->currentData) {
            int rate = d->currentData->GetSampleInfo().GetFrequency();
            if (rate <= 0)
                rate = d->sampleRate;
            startTime
                -= static_cast<long long>(static_cast<double>(d->currentData->GetSampleCount()) / rate * 1000000.0);
        }
    }

    d->fillingHalf = half;
    const unsigned halfSize = d->ringSize / 2;
    const unsigned offset = half == SecondHalf ? halfSize : 0;
    void* locked = nullptr;
    unsigned size = 0;
    std::atomic<int>* filled = nullptr;
    bool wroteData = false;

    if (buffer->Lock(offset, halfSize, &locked, &size, &filled) == 0) {
        auto* out = static_cast<std::uint8_t*>(locked);
        unsigned written = 0;

        const int unwritten = d->leftover - d->consumed;
        if (d->stash && unwritten > 0) {
            const unsigned n = std::min(static_cast<unsigned>(unwritten), size);
            std::memcpy(out, d->stash->GetData() + d->consumed, n);
            *filled += static_cast<int>(n);
            d->consumed += static_cast<int>(n);
            written += n;
            wroteData = n > 0;
        }

        while (written < size) {
            if (d->provider && !d->currentData)
                d->currentData = ReadAudioFromProvider();
            if (!d->currentData) {
                std::memset(out + written, 0, size - written);
                *filled += static_cast<int>(size - written);
                written = size;
                break;
            }
            const std::uint8_t* samples = d->currentData->GetPlaneData(0);
            if (!samples) {
                d->currentData.reset();
                continue;
            }
            std::size_t length
                = static_cast<std::size_t>(d->channels) * d->currentData->GetSampleCount() * bytesPerSample;
            // A block shorter than its sample count claims must not be read past its end.
            length = std::min(length, d->currentData->GetPlaneSize());
            d->leftover = static_cast<int>(length);
            const unsigned space = size - written;
            unsigned taken;
            if (length > space) {
                if (!d->stash || d->stash->GetSize() < length)
                    d->stash = Proc::Blob::Create(length);
                std::memcpy(d->stash->GetData(), samples, length);
                std::memcpy(out + written, samples, space);
                taken = space;
            } else {
                std::memcpy(out + written, samples, length);
                taken = static_cast<unsigned>(length);
            }
            *filled += static_cast<int>(taken);
            d->consumed = static_cast<int>(taken);
            written += taken;
            wroteData = wroteData || taken > 0;
            d->currentData.reset();
        }
        buffer->Unlock(locked, size);
    }
    d->fillingHalf = NoHalf;

    PlayerMutexLock time(&d->timeLock);
    d->lastFilledHalf = half;
    d->halfTimes[half] = startTime != NoTime ? startTime : d->halfTimes[half] + 1000000;
    return wroteData && startTime != NoTime;
}

long long AudioRendererSDL::GetCurPlayTime(bool checkPlaying)
{
    const RefPtr<ISoundBuffer> buffer = soundBuffer();
    if (checkPlaying && buffer && !buffer->IsPlaying())
        return NoTime;

    PlayerMutexLock time(&d->timeLock);
    long long t = 0;
    unsigned cursor = 0;
    if (buffer && (!checkPlaying || buffer->IsPlaying()) && buffer->GetCurrentPosition(&cursor) == 0
        && d->bytesPerSecond > 0) {
        const unsigned halfSize = d->ringSize / 2;
        if (cursor < halfSize) {
            t = d->fillingHalf == SecondHalf
                ? d->lastTime
                : static_cast<long long>(cursor) * 1000000 / static_cast<long long>(d->bytesPerSecond)
                    + d->halfTimes[0];
        } else {
            t = d->fillingHalf == FirstHalf
                ? d->lastTime
                : static_cast<long long>(cursor - halfSize) * 1000000 / static_cast<long long>(d->bytesPerSecond)
                    + d->halfTimes[1];
        }
    }
    d->previousTime = d->lastTime;
    d->lastTime = std::max(0LL, t);
    return d->lastTime;
}

unsigned AudioRendererSDL::AudioPlayProc(PlayerThread* thread)
{
    auto* self = static_cast<AudioRendererSDL*>(thread->user);
    Impl* d = self->d.get();
    try {
        for (;;) {
            thread->block_while_paused();
            const bool woken = d->wakeEvent->wait(PlayerEvent::Infinite);
            thread->block_while_paused();
            {
                PlayerMutexLock fill(&d->fillLock);
                if (!thread->is_paused()) {
                    const RefPtr<ISoundBuffer> buffer = self->soundBuffer();
                    if (d->stopRequest || !buffer)
                        break;
                    unsigned cursor = 0;
                    if (woken && buffer->GetCurrentPosition(&cursor) == 0) {
                        const Buffers half = cursor < d->ringSize / 2 ? SecondHalf : FirstHalf;
                        if (half != d->lastFilledHalf && !self->FillSoundBuffer(half)) {
                            const long long end = d->provider ? static_cast<long long>(d->total) : 0;
                            // The data ran out and what was written has played.
                            if (self->GetCurPlayTime(true) >= end)
                                buffer->Stop();
                        }
                    }
                }
            }
            if (d->stopRequest || !self->soundBuffer())
                break;
        }
    } catch (const Vorlix::Exception& e) {
        LOG(WARNING) << "audio play thread ends: " << e.what();
    }
    return 0;
}

} // namespace Vorlix::Player
