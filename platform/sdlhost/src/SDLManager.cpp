#include "sdlhost/SDLManager.h"

#include <mutex>

#include <SDL.h>
#include <glog/logging.h>

namespace Vorlix::Player {

struct SDLManager::Impl
{
    mutable std::mutex mutex;
    int devices = 0;
    // Whether this manager's own init succeeded, so a failed init is not paired with a quit.
    bool initialised = false;
};

SDLManager* SDLManager::Get()
{
    // Never destroyed: devices may still go away during static destruction.
    static SDLManager* instance = new SDLManager;
    return instance;
}

SDLManager::SDLManager()
    : d(new Impl)
{ }

SDLManager::~SDLManager() = default;

void SDLManager::OnAudioDeviceCreate()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    ++d->devices;
}

bool SDLManager::OnAudioDeviceOpen()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (d->devices == 0) {
        LOG(ERROR) << "SDL audio device opened that was never announced";
        return false;
    }
    if (!d->initialised) {
        // SDL would otherwise take SIGINT and SIGTERM for an event queue nobody reads, and the
        // program could no longer be ended by a signal.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            d->initialised = true;
        } else {
            LOG(ERROR) << "SDL audio initialisation failed: " << SDL_GetError();
        }
    }
    return d->initialised;
}

void SDLManager::OnAudioDeviceDestroy()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (d->devices == 0) {
        LOG(ERROR) << "SDL audio device destroyed that was never announced";
        return;
    }
    if (--d->devices == 0 && d->initialised) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        d->initialised = false;
    }
}

int SDLManager::GetAudioDeviceCount() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->devices;
}

} // namespace Vorlix::Player
