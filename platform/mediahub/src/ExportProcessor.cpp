// The export road of the media layer: muxers, data outputs, the encoder and muxer factories and the
// stream processor.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include <corebase/Exception.h>
#include <formatconf/ExportTags.h>
#include <mediahub/ExportServices.h>
#include <procbase/MuxerException.h>
#include <procbase/ProcessingError.h>

extern "C" {
#include <libavutil/opt.h>
}

#include <fcntl.h>
#include <unistd.h>

#include "ExportEncoder.h"

#include "CodecLibraries.h"

namespace Vorlix::Proc {

namespace {

namespace Tags = Conf::ExportTags;

[[noreturn]] void refuse(const std::string& what)
{
    VORLIX_THROW(ProcessingError, what);
}

// Writing the file failed: a full device has a code of its own, other failures keep the library's.
[[noreturn]] void failWriting(const std::string& what, int code)
{
    VORLIX_THROW_CODE(MuxerException, what + ": " + Av::errorText(code), code == AVERROR(ENOSPC) ? NoSpaceLeft : code);
}

// The byte callbacks of an output that writes itself. A recording holds its header back and hands
// it over together with the first media data in one write, so that a recorder killed at any moment
// never leaves a header without the media that makes the file readable.
struct StreamWriter
{
    IDataOutputStream* output = nullptr;
    bool holding = false;
    bool headerDone = false;
    std::vector<uint8_t> held;

    int release()
    {
        holding = false;
        if (held.empty())
            return 0;
        const int size = static_cast<int>(held.size());
        const int written = output->Write(held.data(), size);
        held.clear();
        return written < 0 ? written : (written == size ? 0 : AVERROR(EIO));
    }
};

int writeStream(void* opaque, uint8_t* data, int size)
{
    auto* writer = static_cast<StreamWriter*>(opaque);
    if (writer->holding) {
        writer->held.insert(writer->held.end(), data, data + size);
        if (!writer->headerDone)
            return size;
        const int released = writer->release();
        return released < 0 ? released : size;
    }
    const int written = writer->output->Write(data, size);
    return written < 0 ? written : (written == size ? written : AVERROR(EIO));
}

int64_t seekStream(void* opaque, int64_t offset, int whence)
{
    if (whence & AVSEEK_SIZE)
        return AVERROR(ENOSYS);
    auto* writer = static_cast<StreamWriter*>(opaque);
    // A muxer going back over what it wrote: what is held goes out first.
    if (writer->holding) {
        const int released = writer->release();
        if (released < 0)
            return released;
    }
    return writer->output->Seek(offset, whence & ~AVSEEK_FORCE);
}

// A local file written with the system's calls, for recordings (which go through StreamWriter).
class FileOutputStream final : public RefCountImpl<IDataOutputStream>
{
public:
    explicit FileOutputStream(std::string path)
        : m_path(std::move(path))
    { }
    ~FileOutputStream() override { Close(); }
    std::string GetPath() const override { return m_path; }
    int Open() override
    {
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        return m_fd < 0 ? -errno : 0;
    }
    int Write(const std::uint8_t* data, int size) override
    {
        int done = 0;
        while (done < size) {
            const ssize_t n = ::write(m_fd, data + done, static_cast<std::size_t>(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -errno;
            done += static_cast<int>(n);
        }
        return size;
    }
    std::int64_t Seek(std::int64_t offset, int whence) override
    {
        const off_t at = ::lseek(m_fd, offset, whence);
        return at < 0 ? -errno : at;
    }
    void Close() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    std::string m_path;
    int m_fd = -1;
};

class DataOutput final : public RefCountImpl<IDataOutput>
{
public:
    explicit DataOutput(std::string path)
        : m_path(std::move(path))
    { }
    std::string GetPath() const override { return m_path; }

private:
    std::string m_path;
};

class Muxer final : public RefCountImpl<IMuxer>
{
public:
    Muxer(const AVOutputFormat* format, Core::Property settings, RefPtr<IDataOutput> output)
        : m_format(format)
        , m_settings(std::move(settings))
        , m_output(std::move(output))
    { }

    bool NeedsGlobalHeader() const override { return (m_format->flags & AVFMT_GLOBALHEADER) != 0; }
    std::string GetContainer() const override { return m_format->name; }

    const AVOutputFormat* format() const { return m_format; }
    const Core::Property& settings() const { return m_settings; }
    std::string path() const { return m_output->GetPath(); }
    IDataOutputStream* stream() const { return dynamic_cast<IDataOutputStream*>(m_output.get()); }
    bool live() const
    {
        const Core::Property* live = m_settings.FindChild(Tags::TAG_LIVE);
        return live && live->GetBool().value_or(false);
    }

private:
    const AVOutputFormat* m_format;
    Core::Property m_settings;
    RefPtr<IDataOutput> m_output;
};

const AVOutputFormat* findMuxer(const std::string& container)
{
    if (container.empty())
        return nullptr;
    if (const AVOutputFormat* format = Av::formats().av_guess_format(container.c_str(), nullptr, nullptr))
        return format;
    // A picture format ("png") names no muxer of its own. The piped picture muxer writes each picture
    // into the output as it is, where the sequence muxer would read the file name as a pattern.
    const AVOutputFormat* byExtension
        = Av::formats().av_guess_format(nullptr, ("picture." + container).c_str(), nullptr);
    if (byExtension && std::string(byExtension->name) == "image2")
        return Av::formats().av_guess_format("image2pipe", nullptr, nullptr);
    return nullptr;
}

class EncoderFactory final : public RefCountImpl<IEncoderFactory>
{
public:
    RefPtr<IEncodedStream> CreateEncoderVideo(
        const RefPtr<IStreamVideo>& stream, const Core::Property& settings) const override
    {
        return Export::createVideoEncoder(stream, settings);
    }
    RefPtr<IEncodedStream> CreateEncoderAudio(
        const RefPtr<IStreamAudio>& stream, const Core::Property& settings) const override
    {
        return Export::createAudioEncoder(stream, settings);
    }
    bool HasEncoder(const std::string& codecIdOrName) const override
    {
        // Asked for every preset as the presets load: a refusal per miss would capture a call stack each time.
        Core::Property settings("codec");
        settings.SetChild(Conf::IFormatCodec::TAG_CODEC_ID, codecIdOrName);
        for (AVMediaType type : {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO}) {
            if (Export::lookupEncoder(settings, type))
                return true;
        }
        return false;
    }
};

class MuxerFactory final : public RefCountImpl<IMuxerFactory>
{
public:
    RefPtr<IMuxer> CreateMuxer(
        const RefPtr<Conf::IFormatFile>& format, const RefPtr<IDataOutput>& output) const override
    {
        if (!format || !output)
            refuse("No format or output for the muxer");
        const Core::Property settings = format->GetProperty();
        const Core::Property* container = settings.FindChild(Conf::IFormatFile::TAG_CONTAINER);
        const std::string name = container ? container->GetString().value_or(std::string()) : std::string();
        const AVOutputFormat* muxer = findMuxer(name);
        if (!muxer)
            refuse("No muxer for container '" + name + "'");
        return new Muxer(muxer, settings, output);
    }
    bool HasMuxer(const std::string& container) const override { return findMuxer(container) != nullptr; }
};

// ------------------------------------------------------------------------------------------------

class StreamProcessor final : public RefCountImpl<IStreamProcessor>
{
public:
    StreamProcessor(std::vector<RefPtr<Export::Encoder>> encoders, RefPtr<Muxer> muxer)
        : m_encoders(std::move(encoders))
        , m_muxer(std::move(muxer))
    {
        for (const auto& encoder : m_encoders)
            encoder->setStopFlag(&m_stop);
    }

    void Start() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_started)
            return;
        m_started = true;
        m_running = true;
        // The run holds the processor, so releasing it never waits for the thread.
        RefPtr<StreamProcessor> self(this);
        std::thread([self] { self->run(); }).detach();
    }

    void Pause() override { }
    void Resume() override { }

    void Stop() override
    {
        m_stop.store(true);
        // Streams that wait for data give up, so the run sees the request soon.
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& encoder : m_encoders)
            encoder->terminate();
    }

    void WaitUntilStopped() override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_thread == std::this_thread::get_id())
            return;
        m_finished.wait(lock, [this] { return !m_running; });
    }

    bool IsRunning() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_running;
    }

    int GetProgress() const override { return m_progress.load(); }
    long long GetPosition() const override { return m_position.load(); }

    void SetEventsHandler(IProcessingEvents* handler) override
    {
        std::lock_guard<std::mutex> lock(m_handlerMutex);
        m_handler = handler;
    }

private:
    template <class Call> void notify(Call call)
    {
        std::lock_guard<std::mutex> lock(m_handlerMutex);
        if (m_handler)
            call(*m_handler);
    }

    void run()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_thread = std::this_thread::get_id();
        }
        std::exception_ptr error;
        try {
            process();
        } catch (...) {
            // A run that was asked to stop ends as stopped, whatever its streams did when cut off.
            if (!m_stop.load())
                error = std::current_exception();
        }
        close(error == nullptr);
        releaseInputs();
        if (error)
            notify([&](IProcessingEvents& handler) { handler.OnException(error); });
        else
            notify([](IProcessingEvents& handler) { handler.OnStop(); });
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_running = false;
        }
        m_finished.notify_all();
    }

    // The encoders, their streams and the sources behind them go here, before the end is told: the run's own
    // hold on the processor outlives the wait for it, and its last release would end them on this thread after
    // their owner had moved on (a capture's display closed, the process exiting).
    void releaseInputs()
    {
        std::vector<RefPtr<Export::Encoder>> encoders;
        RefPtr<Muxer> muxer;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            encoders.swap(m_encoders);
            muxer.swap(m_muxer);
        }
    }

    void process()
    {
        if (m_encoders.empty())
            refuse("Nothing to export");
        if (m_muxer->live()) {
            processLive();
            return;
        }
        for (const auto& encoder : m_encoders)
            encoder->open();
        openOutput();
        notify([](IProcessingEvents& handler) { handler.OnStart(); });

        long long total = 0;
        for (const auto& encoder : m_encoders)
            total = std::max(total, encoder->duration());
        const auto started = std::chrono::steady_clock::now();
        std::vector<bool> active(m_encoders.size(), true);
        std::vector<Av::PacketPtr> packets;
        int reported = -1;
        while (!m_stop.load()) {
            // The stream that is furthest behind goes next, so that the muxer gets them interleaved.
            int next = -1;
            for (std::size_t i = 0; i < m_encoders.size(); ++i) {
                if (active[i] && (next < 0 || m_encoders[i]->position() < m_encoders[next]->position()))
                    next = static_cast<int>(i);
            }
            if (next < 0)
                break;
            packets.clear();
            if (!m_encoders[next]->pump(packets))
                active[next] = false;
            write(next, packets);

            long long position = LLONG_MAX;
            for (std::size_t i = 0; i < m_encoders.size(); ++i)
                position = std::min(position, active[i] ? m_encoders[i]->position() : total);
            m_position.store(position);
            const int percent = total > 0 ? static_cast<int>(std::min<long long>(100, position * 100 / total)) : 0;
            if (percent != reported) {
                reported = percent;
                m_progress.store(percent);
                const double elapsed
                    = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                const int remaining = percent > 0 ? static_cast<int>(elapsed * (100 - percent) / percent) : 0;
                notify([&](IProcessingEvents& handler) { handler.OnProgress(percent, position, total, 0, remaining); });
            }
        }
        checkWrite(Av::formats().av_write_trailer(m_context.get()), "Cannot finish the output file");
        m_trailerWritten = true;
    }

    // Packets of the streams of a recording on their way from their encoders' threads to the writer.
    struct Feed
    {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<std::pair<int, Av::PacketPtr>> packets;
        std::size_t opened = 0;
        std::size_t ended = 0;
        std::exception_ptr error;
    };

    // Opens one encoder of a recording and pumps it to its end on a thread of its own.
    void pumpLive(std::size_t index, Feed& feed, std::atomic<long long>& position)
    {
        const auto& encoder = m_encoders[index];
        try {
            encoder->open();
            {
                std::lock_guard<std::mutex> lock(feed.mutex);
                ++feed.opened;
            }
            feed.changed.notify_all();
            std::vector<Av::PacketPtr> packets;
            bool more = true;
            while (more && !m_stop.load() && !m_abort.load()) {
                packets.clear();
                more = encoder->pump(packets);
                position.store(more ? encoder->position() : LLONG_MAX);
                if (packets.empty())
                    continue;
                std::lock_guard<std::mutex> lock(feed.mutex);
                for (Av::PacketPtr& packet : packets)
                    feed.packets.emplace_back(static_cast<int>(index), std::move(packet));
                feed.changed.notify_all();
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(feed.mutex);
            if (!feed.error)
                feed.error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(feed.mutex);
            ++feed.ended;
        }
        feed.changed.notify_all();
    }

    // A recording's streams are read and encoded on threads of their own, so that a stream that waits
    // for its input (sound that has not come yet) never holds up the others, whose sources drop what
    // is not taken in time; this thread writes what they deliver. The muxer interleaves by time.
    void processLive()
    {
        Feed feed;
        const std::size_t count = m_encoders.size();
        std::vector<std::atomic<long long>> positions(count);
        std::vector<std::thread> pumps;
        // A failure ends the other streams without counting as a stop.
        const auto endPumps = [&] {
            m_abort.store(true);
            for (const auto& encoder : m_encoders)
                encoder->terminate();
            for (std::thread& pump : pumps)
                pump.join();
            pumps.clear();
        };
        for (std::size_t i = 0; i < count; ++i)
            pumps.emplace_back([this, i, &feed, &positions] { pumpLive(i, feed, positions[i]); });
        try {
            {
                std::unique_lock<std::mutex> lock(feed.mutex);
                feed.changed.wait(lock, [&] { return feed.opened == count || feed.error || feed.ended == count; });
                if (feed.error)
                    std::rethrow_exception(feed.error);
            }
            if (feed.opened == count) {
                openOutput();
                notify([](IProcessingEvents& handler) { handler.OnStart(); });
            }
            std::deque<std::pair<int, Av::PacketPtr>> ready;
            for (;;) {
                {
                    std::unique_lock<std::mutex> lock(feed.mutex);
                    feed.changed.wait(lock, [&] { return !feed.packets.empty() || feed.error || feed.ended == count; });
                    if (feed.error)
                        std::rethrow_exception(feed.error);
                    ready.swap(feed.packets);
                    if (ready.empty() && feed.ended == count)
                        break;
                }
                for (auto& [index, packet] : ready)
                    writePacket(index, *packet);
                ready.clear();
                long long position = LLONG_MAX;
                for (const auto& at : positions)
                    position = std::min(position, at.load());
                if (position != LLONG_MAX)
                    m_position.store(position);
            }
            for (std::thread& pump : pumps)
                pump.join();
            pumps.clear();
        } catch (...) {
            endPumps();
            throw;
        }
        if (!m_headerWritten)
            refuse("Nothing to export");
        checkWrite(Av::formats().av_write_trailer(m_context.get()), "Cannot finish the output file");
        m_trailerWritten = true;
    }

    static void check(int result, const char* what)
    {
        if (result < 0)
            Av::fail(what, result);
    }

    static void checkWrite(int result, const char* what)
    {
        if (result < 0)
            failWriting(what, result);
    }

    // Output that cannot be opened has a code of its own, unless the device is full.
    static void checkOpen(int result)
    {
        if (result >= 0)
            return;
        if (result == AVERROR(ENOSPC))
            failWriting("Cannot create the output file", result);
        VORLIX_THROW_CODE(MuxerException, "Cannot create the output file: " + Av::errorText(result), OutputNotCreatable);
    }

    void openStream(IDataOutputStream& output)
    {
        checkOpen(output.Open());
        m_streamOpen = true;
        constexpr int size = 32768;
        auto* buffer = static_cast<unsigned char*>(av_malloc(size));
        if (!buffer)
            refuse("Cannot allocate the output buffer");
        const bool seekable = output.Seek(0, SEEK_CUR) >= 0;
        m_writer.output = &output;
        m_writer.holding = m_muxer->live();
        m_context->pb = Av::formats().avio_alloc_context(
            buffer, size, 1, &m_writer, nullptr, writeStream, seekable ? seekStream : nullptr);
        if (!m_context->pb) {
            av_free(buffer);
            refuse("Cannot allocate the output buffer");
        }
        m_context->pb->seekable = seekable ? AVIO_SEEKABLE_NORMAL : 0;
        m_context->flags |= AVFMT_FLAG_CUSTOM_IO;
    }

    // The product-specific text goes into the container's tags; MP4 writes such tags only when asked.
    static void addMetadata(AVFormatContext& context, const Core::Property& settings, AVDictionary** options)
    {
        const Core::Property* text = settings.FindChild(Conf::IFormatFile::TAG_VORLIX_SPECIFIC);
        if (!text)
            return;
        av_dict_set(&context.metadata, Conf::IFormatFile::VORLIX_METADATA_KEY,
            text->GetString().value_or(std::string()).c_str(), 0);
        const AVClass* muxerClass = context.oformat->priv_class;
        if (muxerClass && av_opt_find(&muxerClass, "movflags", nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ)) {
            const AVDictionaryEntry* flags = av_dict_get(*options, "movflags", nullptr, 0);
            const std::string value = (flags ? std::string(flags->value) : std::string()) + "+use_metadata_tags";
            av_dict_set(options, "movflags", value.c_str(), 0);
        }
    }

    void openOutput()
    {
        // The path goes to the file protocol alone, whatever it looks like.
        const std::string url = "file:" + std::filesystem::absolute(m_muxer->path()).string();
        AVFormatContext* context = nullptr;
        check(Av::formats().avformat_alloc_output_context2(&context, m_muxer->format(), nullptr, url.c_str()),
            "Cannot create the output file");
        m_context.reset(context);
        context->protocol_whitelist = av_strdup("file");
        for (const auto& encoder : m_encoders) {
            AVStream* stream = Av::formats().avformat_new_stream(context, nullptr);
            if (!stream)
                refuse("Cannot add a stream to the output file");
            check(Av::codecs().avcodec_parameters_from_context(stream->codecpar, encoder->context()),
                "Cannot describe a stream of the output file");
            stream->time_base = encoder->context()->time_base;
            if (encoder->context()->codec_type == AVMEDIA_TYPE_VIDEO) {
                stream->avg_frame_rate = encoder->context()->framerate;
                stream->r_frame_rate = encoder->context()->framerate;
                stream->sample_aspect_ratio = encoder->context()->sample_aspect_ratio;
            }
        }
        m_output = m_muxer->stream();
        if (!m_output && m_muxer->live()) {
            m_ownOutput = new FileOutputStream(m_muxer->path());
            m_output = m_ownOutput.get();
        }
        if (m_output) {
            openStream(*m_output);
        } else {
            AVDictionary* whitelist = nullptr;
            av_dict_set(&whitelist, "protocol_whitelist", "file", 0);
            const int opened
                = Av::formats().avio_open2(&context->pb, url.c_str(), AVIO_FLAG_WRITE, nullptr, &whitelist);
            av_dict_free(&whitelist);
            checkOpen(opened);
        }
        AVDictionary* options = nullptr;
        if (const Core::Property* extra = m_muxer->settings().FindChild(Tags::TAG_OPTIONS)) {
            for (const Core::Property& option : extra->GetChildren()) {
                if (const auto value = option.GetString())
                    av_dict_set(&options, option.GetName().c_str(), value->c_str(), 0);
            }
        }
        addMetadata(*context, m_muxer->settings(), &options);
        const int written = Av::formats().avformat_write_header(context, &options);
        av_dict_free(&options);
        checkWrite(written, "Cannot write the header of the output file");
        m_writer.headerDone = true;
        m_headerWritten = true;
    }

    void write(int index, std::vector<Av::PacketPtr>& packets)
    {
        for (Av::PacketPtr& packet : packets)
            writePacket(index, *packet);
    }

    void writePacket(int index, AVPacket& packet)
    {
        packet.stream_index = index;
        Av::codecs().av_packet_rescale_ts(
            &packet, m_encoders[index]->context()->time_base, m_context->streams[index]->time_base);
        checkWrite(
            Av::formats().av_interleaved_write_frame(m_context.get(), &packet), "Cannot write to the output file");
    }

    void close(bool finished)
    {
        if (!m_context)
            return;
        if (m_headerWritten && !m_trailerWritten && finished)
            Av::formats().av_write_trailer(m_context.get());
        if (m_context->flags & AVFMT_FLAG_CUSTOM_IO) {
            if (m_context->pb) {
                Av::formats().avio_flush(m_context->pb);
                // A header still held (nothing followed it) goes out now.
                if (m_writer.holding)
                    m_writer.release();
                av_freep(&m_context->pb->buffer);
                Av::formats().avio_context_free(&m_context->pb);
            }
        } else if (m_context->pb) {
            Av::formats().avio_closep(&m_context->pb);
        }
        if (m_streamOpen)
            m_output->Close();
        m_streamOpen = false;
        m_context.reset();
    }

    std::vector<RefPtr<Export::Encoder>> m_encoders;
    RefPtr<Muxer> m_muxer;
    Av::FormatContextPtr m_context;
    bool m_headerWritten = false;
    bool m_trailerWritten = false;
    bool m_streamOpen = false;
    IDataOutputStream* m_output = nullptr;
    RefPtr<IDataOutputStream> m_ownOutput;
    StreamWriter m_writer;

    mutable std::mutex m_mutex;
    std::condition_variable m_finished;
    std::thread::id m_thread;
    bool m_started = false;
    bool m_running = false;
    std::atomic<bool> m_stop {false};
    std::atomic<bool> m_abort {false};
    std::atomic<int> m_progress {0};
    std::atomic<long long> m_position {LLONG_MIN};

    std::mutex m_handlerMutex;
    IProcessingEvents* m_handler = nullptr;
};

} // namespace

RefPtr<IStreamProcessor> CreateStreamProcessor(
    const std::vector<RefPtr<IEncodedStream>>& streams, const RefPtr<IMuxer>& muxer)
{
    RefPtr<Muxer> ours(dynamic_cast<Muxer*>(muxer.get()));
    if (!ours)
        refuse("The stream processor needs a muxer of the media layer");
    std::vector<RefPtr<Export::Encoder>> encoders;
    for (const auto& stream : streams) {
        RefPtr<Export::Encoder> encoder(dynamic_cast<Export::Encoder*>(stream.get()));
        if (!encoder)
            refuse("The stream processor needs encoders of the media layer");
        encoders.push_back(encoder);
    }
    return new StreamProcessor(std::move(encoders), std::move(ours));
}

} // namespace Vorlix::Proc

namespace Vorlix::Core {

bool IsSingleFileContainer(const std::string& container)
{
    const AVOutputFormat* muxer = Proc::findMuxer(container);
    // Muxers without a file of their own open whatever outputs they name (segments, playlists, sequences).
    return muxer && !(muxer->flags & AVFMT_NOFILE);
}

RefPtr<Proc::IEncoderFactory> GetEncoderFactory()
{
    static RefPtr<Proc::IEncoderFactory> factory(new Proc::EncoderFactory());
    return factory;
}

RefPtr<Proc::IMuxerFactory> GetMuxerFactory()
{
    static RefPtr<Proc::IMuxerFactory> factory(new Proc::MuxerFactory());
    return factory;
}

RefPtr<Proc::IDataOutput> DataOutputFF::Create(const ioPath& path)
{
    if (path.string().empty())
        VORLIX_THROW(Proc::ProcessingError, "No output path");
    return new Proc::DataOutput(path.string());
}

void RemoveFile(const ioPath& path)
{
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::u8path(path.string()), ignored);
}

} // namespace Vorlix::Core
