#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include <rtaudiosdl/ISoundBuffer.h>
#include <rtaudiosdl/SoundFormat.h>
#include <rtengine/IAudioRenderer.h>

namespace Vorlix::Player {

// The ring mixed out by SDL's audio callback. The callback shares with the writer only the filled
// count, the read position and the stopped flag, all atomic; it takes no lock of the writer.
class SoundBufferSDL20 final : public RefCountImpl<ISoundBuffer>, public IAudioRendererObserver
{
public:
    SoundBufferSDL20(const SoundBufferDesc& desc, IAudioRendererObserver* observer);
    ~SoundBufferSDL20() override;

    int SetCurrentPosition(unsigned position) override;
    int SetVolume(int volume) override;
    int Play(unsigned flags) override;
    int Stop() override;
    bool IsPlaying() override;
    int GetCurrentPosition(unsigned* position) override;
    int Lock(unsigned offset, unsigned bytes, void** data, unsigned* size, std::atomic<int>** filled) override;
    int Unlock(void* data, unsigned size) override;
    // Tells the observer once, at the first callback.
    void ReadyForUse() override;

    bool IsOpen() const { return m_open; }
    int GetMixVolume() const { return m_mixVolume; }
    // The SDL format code the device was asked for.
    std::uint16_t GetDeviceFormat() const { return m_deviceFormat; }

    // SDL's audio callback; `user` is the buffer.
    static void SDL_Callback(void* user, std::uint8_t* stream, int length);
    // The SDL format of a sample format code; 0 for codes outside 0 to 3.
    static std::uint16_t SdlFormatOf(int sampleFormat);

private:
    void Mix(std::uint8_t* stream, int length);

    std::vector<std::uint8_t> m_ring;
    std::atomic<unsigned> m_readPosition {0};
    unsigned m_size = 0;
    std::atomic<int> m_mixVolume {128};
    std::atomic<int> m_filled {0};
    std::atomic<bool> m_notified {false};
    std::atomic<bool> m_stopped {true};
    bool m_open = false;
    std::uint16_t m_deviceFormat = 0;
    IAudioRendererObserver* m_observer = nullptr;
};

} // namespace Vorlix::Player
