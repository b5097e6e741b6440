#pragma once

#include <memory>

namespace Vorlix::Player {

// Keeps SDL's audio subsystem initialised while at least one audio device exists. Thread-safe.
class SDLManager
{
public:
    static SDLManager* Get();

    // The first device initialises the audio subsystem; false when SDL refused (the device will fail to open).
    bool OnAudioDeviceCreate();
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
