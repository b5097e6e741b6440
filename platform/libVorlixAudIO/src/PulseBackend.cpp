#include "PulseBackend.h"

#include <algorithm>
#include <cmath>

#include <glog/logging.h>

namespace Vorlix::AudIO::Pulse {

// A level meter on one input: a tiny stream whose samples are the server's peaks.
struct Backend::Meter
{
    Backend* backend = nullptr;
    pa_stream* stream = nullptr;
    bool dead = false;
    bool fresh = false;
    float highest = 0.f; // since the last question
    float answered = 0.f;
};

namespace {

constexpr int kMeterRate = 25; // peaks a second

int flagsOf(const pa_source_info& info)
{
    if (info.monitor_of_sink != PA_INVALID_INDEX)
        return AudioDeviceInfo::FlagGrabber | AudioDeviceInfo::FlagVirtual;
    int flags = AudioDeviceInfo::FlagMicrophone;
    if (!(info.flags & PA_SOURCE_HARDWARE))
        flags |= AudioDeviceInfo::FlagVirtual;
    return flags;
}

void release(pa_operation* operation)
{
    if (operation)
        pa_operation_unref(operation);
}

} // namespace

Backend::Lock::Lock(const Backend& backend)
    : m_loop(backend.m_loop)
{
    pa_threaded_mainloop_lock(m_loop);
}

Backend::Lock::~Lock()
{
    pa_threaded_mainloop_unlock(m_loop);
}

Backend::Backend() = default;

std::shared_ptr<Backend> Backend::Open(
    std::chrono::milliseconds wait, std::function<void(const DeviceChange&)> listener)
{
    std::shared_ptr<Backend> backend(new Backend());
    backend->m_listener = std::move(listener);
    backend->start();
    std::unique_lock<std::mutex> lock(backend->m_mutex);
    backend->m_settled.wait_for(lock, wait, [&] { return backend->m_listed || backend->m_failed; });
    return backend;
}

void Backend::start()
{
    m_loop = pa_threaded_mainloop_new();
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(m_loop);
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Klipwerk");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "klipwerk");
    m_context = pa_context_new_with_proplist(api, "Klipwerk", properties);
    pa_proplist_free(properties);
    if (!m_context) {
        m_failed = true;
        return;
    }
    pa_context_set_state_callback(m_context, &Backend::onContextState, this);
    pa_context_set_subscribe_callback(m_context, &Backend::onSubscription, this);
    // A program that only records never starts a sound server of its own.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        LOG(WARNING) << "No sound server: " << pa_strerror(pa_context_errno(m_context));
        m_failed = true;
        return;
    }
    if (pa_threaded_mainloop_start(m_loop) < 0) {
        LOG(ERROR) << "The sound server's event thread did not start";
        m_failed = true;
    }
}

Backend::~Backend()
{
    if (m_context) {
        Lock lock(*this);
        m_listener = nullptr;
        for (auto& [uid, meter] : m_meters) {
            pa_stream_set_read_callback(meter->stream, nullptr, nullptr);
            pa_stream_set_state_callback(meter->stream, nullptr, nullptr);
            pa_stream_disconnect(meter->stream);
            pa_stream_unref(meter->stream);
        }
        m_meters.clear();
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
    }
    if (m_loop)
        pa_threaded_mainloop_stop(m_loop);
    if (m_context)
        pa_context_unref(m_context);
    if (m_loop)
        pa_threaded_mainloop_free(m_loop);
}

bool Backend::isReady() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ready;
}

std::vector<AudioDeviceInfo> Backend::inputs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<AudioDeviceInfo> result;
    result.reserve(m_sources.size());
    for (const Source& source : m_sources)
        result.push_back(source.info);
    return result;
}

AudioDeviceInfo Backend::find(const std::string& uid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Source& source : m_sources) {
        if (source.info.uid == uid)
            return source.info;
    }
    return {};
}

float Backend::volume(const std::string& uid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Source& source : m_sources) {
        if (source.info.uid == uid)
            return source.master;
    }
    return 0.f;
}

void Backend::setVolume(const std::string& uid, float volume)
{
    const double scaled = std::isfinite(volume) ? std::max(0.0, double(volume)) * PA_VOLUME_NORM : 0.0;
    const pa_volume_t value = static_cast<pa_volume_t>(std::min<double>(std::lround(scaled), PA_VOLUME_MAX));
    Lock loop(*this);
    pa_cvolume levels {};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = std::find_if(m_sources.begin(), m_sources.end(), [&](const Source& s) { return s.info.uid == uid; });
        if (it == m_sources.end() || !m_ready)
            return;
        pa_cvolume_set(&levels, std::max<unsigned>(1, it->volume.channels), value);
        // Read back at once; the server's own report follows.
        it->volume = levels;
        it->master = float(value) / PA_VOLUME_NORM;
    }
    release(pa_context_set_source_volume_by_name(m_context, uid.c_str(), &levels, nullptr, nullptr));
}

float Backend::peak(const std::string& uid)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_meters.find(uid);
        if (it != m_meters.end() && !it->second->dead) {
            Meter& meter = *it->second;
            if (meter.fresh) {
                meter.answered = meter.highest;
                meter.highest = 0.f;
                meter.fresh = false;
            }
            return meter.answered;
        }
    }
    Lock loop(*this);
    makeMeter(uid);
    return 0.f;
}

Backend::Meter* Backend::makeMeter(const std::string& uid)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_ready)
            return nullptr;
        const bool known
            = std::any_of(m_sources.begin(), m_sources.end(), [&](const Source& s) { return s.info.uid == uid; });
        if (!known)
            return nullptr;
        auto it = m_meters.find(uid);
        if (it != m_meters.end() && !it->second->dead)
            return it->second.get();
    }
    dropMeter(uid);

    const pa_sample_spec spec {PA_SAMPLE_FLOAT32NE, kMeterRate, 1};
    pa_stream* stream = pa_stream_new(m_context, "Level", &spec, nullptr);
    if (!stream)
        return nullptr;
    auto meter = std::make_unique<Meter>();
    meter->backend = this;
    meter->stream = stream;
    pa_stream_set_read_callback(stream, &Backend::onMeterRead, meter.get());
    pa_stream_set_state_callback(stream, &Backend::onMeterState, meter.get());
    pa_buffer_attr attributes;
    attributes.maxlength = static_cast<uint32_t>(-1);
    attributes.tlength = static_cast<uint32_t>(-1);
    attributes.prebuf = static_cast<uint32_t>(-1);
    attributes.minreq = static_cast<uint32_t>(-1);
    attributes.fragsize = sizeof(float);
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_PEAK_DETECT | PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_record(stream, uid.c_str(), &attributes, flags) < 0) {
        pa_stream_unref(stream);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    Meter* raw = meter.get();
    m_meters[uid] = std::move(meter);
    return raw;
}

// Loop's lock held.
void Backend::dropMeter(const std::string& uid)
{
    std::unique_ptr<Meter> meter;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_meters.find(uid);
        if (it == m_meters.end())
            return;
        meter = std::move(it->second);
        m_meters.erase(it);
    }
    pa_stream_set_read_callback(meter->stream, nullptr, nullptr);
    pa_stream_set_state_callback(meter->stream, nullptr, nullptr);
    pa_stream_disconnect(meter->stream);
    pa_stream_unref(meter->stream);
}

void Backend::setListener(std::function<void(const DeviceChange&)> listener)
{
    if (!m_context) {
        m_listener = std::move(listener);
        return;
    }
    Lock loop(*this);
    m_listener = std::move(listener);
}

void Backend::emit(DeviceChange change)
{
    if (m_listener)
        m_listener(change);
}

void Backend::onContextState(pa_context* context, void* self)
{
    auto* backend = static_cast<Backend*>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY: {
        {
            std::lock_guard<std::mutex> lock(backend->m_mutex);
            backend->m_ready = true;
        }
        release(pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SOURCE, nullptr, nullptr));
        release(pa_context_get_source_info_list(context, &Backend::onSourceInfo, backend));
        break;
    }
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        backend->lost();
        break;
    default:
        break;
    }
}

void Backend::lost()
{
    DeviceChange change;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const bool wasReady = m_ready;
        m_ready = false;
        m_failed = true;
        for (const Source& source : m_sources)
            change.disconnected.push_back(source.info);
        m_sources.clear();
        for (auto& [uid, meter] : m_meters)
            meter->dead = true;
        if (wasReady)
            LOG(WARNING) << "The sound server went away";
    }
    m_settled.notify_all();
    if (!change.disconnected.empty())
        emit(std::move(change));
}

void Backend::onSubscription(pa_context* context, pa_subscription_event_type_t type, uint32_t index, void* self)
{
    auto* backend = static_cast<Backend*>(self);
    if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SOURCE)
        return;
    if ((type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_REMOVE)
        backend->sourceRemoved(index);
    else
        release(pa_context_get_source_info_by_index(context, index, &Backend::onSourceInfo, backend));
}

void Backend::onSourceInfo(pa_context*, const pa_source_info* info, int eol, void* self)
{
    auto* backend = static_cast<Backend*>(self);
    if (info)
        backend->sourceArrived(*info);
    else if (eol > 0)
        backend->listingEnded();
}

void Backend::sourceArrived(const pa_source_info& info)
{
    Source source;
    source.info = AudioDeviceInfo(info.index, info.name ? info.name : "",
        info.description ? info.description : (info.name ? info.name : ""), flagsOf(info));
    source.volume = info.volume;
    source.master = float(pa_cvolume_max(&info.volume)) / PA_VOLUME_NORM;

    DeviceChange change;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = std::find_if(
            m_sources.begin(), m_sources.end(), [&](const Source& s) { return s.info.id == source.info.id; });
        bool listChanged = false;
        if (it == m_sources.end()) {
            m_sources.push_back(source);
            change.connected.push_back(source.info);
            listChanged = true;
        } else {
            listChanged = it->info != source.info;
            *it = source;
        }
        // The first listing is announced once, at its end.
        if (!listChanged || !m_listed)
            return;
        for (const Source& known : m_sources)
            change.devices.push_back(known.info);
    }
    emit(std::move(change));
}

void Backend::sourceRemoved(uint32_t index)
{
    DeviceChange change;
    std::string uid;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = std::find_if(m_sources.begin(), m_sources.end(),
            [&](const Source& s) { return s.info.id == static_cast<std::int64_t>(index); });
        if (it == m_sources.end())
            return;
        uid = it->info.uid;
        change.disconnected.push_back(it->info);
        m_sources.erase(it);
        for (const Source& known : m_sources)
            change.devices.push_back(known.info);
    }
    dropMeter(uid);
    emit(std::move(change));
}

void Backend::listingEnded()
{
    DeviceChange change;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_listed)
            return;
        m_listed = true;
        for (const Source& known : m_sources)
            change.devices.push_back(known.info);
        change.connected = change.devices;
    }
    m_settled.notify_all();
    emit(std::move(change));
}

void Backend::onMeterRead(pa_stream* stream, size_t, void* self)
{
    auto* meter = static_cast<Meter*>(self);
    float highest = 0.f;
    bool any = false;
    while (pa_stream_readable_size(stream) > 0) {
        const void* data = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
            break;
        if (data) {
            const auto* samples = static_cast<const float*>(data);
            for (size_t i = 0; i < bytes / sizeof(float); ++i)
                highest = std::max(highest, std::fabs(samples[i]));
            any = true;
        }
        pa_stream_drop(stream);
    }
    if (!any)
        return;
    std::lock_guard<std::mutex> lock(meter->backend->m_mutex);
    meter->highest = meter->fresh ? std::max(meter->highest, highest) : highest;
    meter->fresh = true;
}

void Backend::onMeterState(pa_stream* stream, void* self)
{
    auto* meter = static_cast<Meter*>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state != PA_STREAM_FAILED && state != PA_STREAM_TERMINATED)
        return;
    std::lock_guard<std::mutex> lock(meter->backend->m_mutex);
    meter->dead = true;
}

} // namespace Vorlix::AudIO::Pulse
