#pragma once
// The connection to the sound server (private to the library): its main loop thread, the inputs it
// reports, their volumes and level meters.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <pulse/pulseaudio.h>

#include "libVorlixAudIO/AudioDeviceInfo.h"

namespace Vorlix::AudIO::Pulse {

// What changed in the list of inputs.
struct DeviceChange
{
    std::vector<AudioDeviceInfo> devices;
    std::vector<AudioDeviceInfo> connected;
    std::vector<AudioDeviceInfo> disconnected;
};

// Shared by the device manager and its readers, so that a reader outlives the manager safely. The
// server's callbacks run on the main loop's thread with its lock held.
class Backend
{
public:
    // Connects and waits at most `wait` for the first list of inputs; `listener` hears of every later
    // change of the list (see setListener). Never fails: without a server the backend has no inputs.
    static std::shared_ptr<Backend> Open(
        std::chrono::milliseconds wait, std::function<void(const DeviceChange&)> listener);

    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    ~Backend();

    // The main loop's lock; every call on the context or its streams takes it.
    class Lock
    {
    public:
        explicit Lock(const Backend& backend);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        pa_threaded_mainloop* m_loop;
    };

    pa_context* context() const { return m_context; }
    // Whether the context is connected (take the lock to act on it).
    bool isReady() const;

    std::vector<AudioDeviceInfo> inputs() const;
    AudioDeviceInfo find(const std::string& uid) const;
    float volume(const std::string& uid) const;
    void setVolume(const std::string& uid, float volume);
    float peak(const std::string& uid);

    // Replaces the listener, called on the main loop's thread whenever the set of inputs changes; null
    // stops the calls (when that returns no call is in progress).
    void setListener(std::function<void(const DeviceChange&)> listener);

private:
    struct Source
    {
        AudioDeviceInfo info;
        pa_cvolume volume {};
        float master = 0.f;
    };
    struct Meter;

    Backend();
    void start();

    static void onContextState(pa_context* context, void* self);
    static void onSubscription(pa_context* context, pa_subscription_event_type_t type, uint32_t index, void* self);
    static void onSourceInfo(pa_context* context, const pa_source_info* info, int eol, void* self);
    static void onMeterRead(pa_stream* stream, size_t bytes, void* meter);
    static void onMeterState(pa_stream* stream, void* meter);

    void sourceArrived(const pa_source_info& info);
    void sourceRemoved(uint32_t index);
    void listingEnded();
    void lost();
    void emit(DeviceChange change);
    void dropMeter(const std::string& uid);
    Meter* makeMeter(const std::string& uid);

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;

    // Guards everything below; never held while calling the server or the listener.
    mutable std::mutex m_mutex;
    std::condition_variable m_settled;
    bool m_ready = false;
    bool m_listed = false;
    bool m_failed = false;
    std::vector<Source> m_sources; // in the server's order
    std::map<std::string, std::unique_ptr<Meter>> m_meters;

    std::function<void(const DeviceChange&)> m_listener; // main loop's lock
};

} // namespace Vorlix::AudIO::Pulse
