#include "rtaudiosdl/SoundBufferSDL20.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>
#include <glog/logging.h>

namespace Vorlix::Player {

namespace {

// SDL has one legacy device; only the buffer that opened it last may close it.
std::atomic<SoundBufferSDL20*> s_deviceOwner {nullptr};

// SDL keeps data of its own (the error text) for each thread that calls it, and frees it by itself only
// on the threads it started. Buffers are made and dropped on the player's threads, which may end first.
void releaseSdlThreadData()
{
    SDL_TLSCleanup();
}

} // namespace

std::uint16_t SoundBufferSDL20::SdlFormatOf(int sampleFormat)
{
    switch (sampleFormat) {
    case 0:
        return AUDIO_U8;
    case 1:
        return AUDIO_S16LSB;
    case 2:
        return AUDIO_S32LSB;
    case 3:
        return AUDIO_F32LSB;
    default:
        return 0;
    }
}

SoundBufferSDL20::SoundBufferSDL20(const SoundBufferDesc& desc, IAudioRendererObserver* observer)
    : m_ring(desc.bufferBytes, 0)
    , m_size(desc.bufferBytes)
    , m_observer(observer)
{
    SDL_AudioSpec spec;
    SDL_zero(spec);
    if (desc.format) {
        spec.freq = desc.format->samplesPerSecond;
        spec.format = SdlFormatOf(desc.format->sampleFormat);
        spec.channels = static_cast<Uint8>(desc.format->channels);
    }
    m_deviceFormat = spec.format;
    spec.samples = 1024;
    spec.callback = &SoundBufferSDL20::SDL_Callback;
    spec.userdata = this;

    SDL_CloseAudio();
    // Without an obtained format SDL converts to whatever the device wants.
    if (SDL_OpenAudio(&spec, nullptr) == 0) {
        s_deviceOwner = this;
        SDL_PauseAudio(0);
        m_open = true;
    } else {
        LOG(ERROR) << "SDL_OpenAudio failed: " << SDL_GetError();
    }
    releaseSdlThreadData();
}

SoundBufferSDL20::~SoundBufferSDL20()
{
    if (!m_open)
        return;
    SoundBufferSDL20* self = this;
    if (s_deviceOwner.compare_exchange_strong(self, nullptr))
        SDL_CloseAudio();
    releaseSdlThreadData();
}

int SoundBufferSDL20::SetCurrentPosition(unsigned position)
{
    if (position >= m_size)
        return 0;
    // Bytes queued before the jump would otherwise count as playable data after it.
    SDL_LockAudio();
    m_readPosition = position;
    m_filled = 0;
    SDL_UnlockAudio();
    return 0;
}

int SoundBufferSDL20::SetVolume(int volume)
{
    int mix;
    if (volume > 100)
        mix = SDL_MIX_MAXVOLUME;
    else if (volume < 0)
        mix = 0;
    else
        mix = static_cast<int>(static_cast<float>(volume) / 100.0f * SDL_MIX_MAXVOLUME);
    m_mixVolume = mix;
    return 0;
}

int SoundBufferSDL20::Play(unsigned)
{
    SDL_LockAudio();
    m_stopped = false;
    SDL_UnlockAudio();
    return 0;
}

int SoundBufferSDL20::Stop()
{
    SDL_LockAudio();
    m_stopped = true;
    SDL_UnlockAudio();
    return 0;
}

bool SoundBufferSDL20::IsPlaying()
{
    return !m_stopped;
}

int SoundBufferSDL20::GetCurrentPosition(unsigned* position)
{
    if (!position)
        return 1;
    *position = m_readPosition;
    return 0;
}

int SoundBufferSDL20::Lock(unsigned offset, unsigned bytes, void** data, unsigned* size, std::atomic<int>** filled)
{
    if (!data || !size || !filled || offset > m_size || bytes > m_size - offset)
        return 1;
    *data = m_ring.data() + offset;
    *size = bytes;
    *filled = &m_filled;
    return 0;
}

int SoundBufferSDL20::Unlock(void*, unsigned)
{
    return 0;
}

void SoundBufferSDL20::ReadyForUse()
{
    if (!m_notified.exchange(true) && m_observer)
        m_observer->ReadyForUse();
}

void SoundBufferSDL20::SDL_Callback(void* user, std::uint8_t* stream, int length)
{
    auto* buffer = static_cast<SoundBufferSDL20*>(user);
    if (!buffer)
        return;
    buffer->ReadyForUse();
    if (!stream || length < 0 || static_cast<unsigned>(length) >= buffer->m_size)
        return;
    buffer->Mix(stream, length);
}

void SoundBufferSDL20::Mix(std::uint8_t* stream, int length)
{
    std::memset(stream, 0, static_cast<std::size_t>(length));
    if (m_stopped)
        return;

    const int volume = m_mixVolume;
    unsigned position = m_readPosition;
    const unsigned toEnd = m_size - position;
    const unsigned n = std::min(static_cast<unsigned>(length), toEnd);
    // Short of data: play silence and keep the cursor where it is.
    if (m_filled < static_cast<int>(n))
        return;
    SDL_MixAudio(stream, m_ring.data() + position, n, volume);
    m_filled -= static_cast<int>(n);
    position += n;
    if (position >= m_size)
        position = 0;
    m_readPosition = position;

    if (toEnd < static_cast<unsigned>(length)) {
        const unsigned rest = static_cast<unsigned>(length) - n;
        if (m_filled < static_cast<int>(rest))
            return;
        SDL_MixAudio(stream + n, m_ring.data() + position, rest, volume);
        m_filled -= static_cast<int>(rest);
        m_readPosition = position + rest;
    }
}

} // namespace Vorlix::Player
