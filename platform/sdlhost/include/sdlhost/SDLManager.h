#pragma once

#include <memory>

namespace Vorlix::Player {

// Keeps SDL's audio subsystem initialised from the first device that opens until the last device is gone.
// Thread-safe.
class SDLManager
{
public:
    static SDLManager* Get();

    // Announces a device. SDL is not started yet: starting it costs milliseconds (its session bus
    // lookup among them) and a device often exists long before it plays anything.
    void OnAudioDeviceCreate();
    // An announced device is about to open: initialises the audio subsystem if it is not up yet; false when
    // SDL refused (the device will fail to open) or no device was announced.
    bool OnAudioDeviceOpen();
    // The last device shuts the audio subsystem down again.
    void OnAudioDeviceDestroy();

    // Devices announced and not yet gone.
    int GetAudioDeviceCount() const;

    SDLManager(const SDLManager&) = delete;
    SDLManager& operator=(const SDLManager&) = delete;

private:
    SDLManager();
    ~SDLManager();

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Player
