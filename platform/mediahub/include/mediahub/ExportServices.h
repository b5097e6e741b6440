#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <corebase/IoPath.h>
#include <corebase/RefCountable.h>
#include <formatconf/IFormatFile.h>
#include <formatconf/Property.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamProcessor.h>
#include <procbase/IStreamVideo.h>

namespace Vorlix::Proc {

// Where a muxer writes: a local file.
class IDataOutput : public virtual IRefCountable
{
public:
    // UTF-8.
    virtual std::string GetPath() const = 0;

protected:
    ~IDataOutput() override = default;
};

// An output that takes the bytes itself rather than leaving the file at GetPath() to the muxer (a
// watched or failing output in tests, for one). Results are those of the system's calls: a count or an
// offset, or a negative errno value.
class IDataOutputStream : public virtual IDataOutput
{
public:
    // Called once before the first write; a failure means the output cannot be created.
    virtual int Open() = 0;
    virtual int Write(const std::uint8_t* data, int size) = 0;
    // `whence` as for lseek; -ESPIPE for an output that cannot seek.
    virtual std::int64_t Seek(std::int64_t offset, int whence) = 0;
    virtual void Close() = 0;

protected:
    ~IDataOutputStream() override = default;
};

// A stream encoded from a decoded one, ready for a muxer. Opaque outside the processor.
class IEncodedStream : public virtual IRefCountable
{
public:
    // "video" or "audio".
    virtual std::string GetType() const = 0;
    // The encoder settings it was made with.
    virtual Core::Property GetSettings() const = 0;

protected:
    ~IEncodedStream() override = default;
};

// A container writer made from a format file (IFormatFile::TAG_CONTAINER, the muxer options under
// ExportTags::TAG_OPTIONS and the product-specific text, written under IFormatFile::VORLIX_METADATA_KEY)
// and a data output.
class IMuxer : public virtual IRefCountable
{
public:
    // Whether the container keeps the codecs' headers once (encoders then get the global-header flag).
    virtual bool NeedsGlobalHeader() const = 0;
    virtual std::string GetContainer() const = 0;

protected:
    ~IMuxer() override = default;
};

class IEncoderFactory : public virtual IRefCountable
{
public:
    // Encoders over decoded streams. The settings hold TAG_CODEC_ID and the ExportTags. Throw
    // Vorlix::Proc::ProcessingError for a codec without an encoder here or a null stream.
    virtual RefPtr<IEncodedStream> CreateEncoderVideo(
        const RefPtr<IStreamVideo>& stream, const Core::Property& settings) const = 0;
    virtual RefPtr<IEncodedStream> CreateEncoderAudio(
        const RefPtr<IStreamAudio>& stream, const Core::Property& settings) const = 0;
    // Whether an encoder exists for the codec id (or the encoder name).
    virtual bool HasEncoder(const std::string& codecIdOrName) const = 0;

protected:
    ~IEncoderFactory() override = default;
};

class IMuxerFactory : public virtual IRefCountable
{
public:
    // Throws Vorlix::Proc::ProcessingError for an unknown container.
    virtual RefPtr<IMuxer> CreateMuxer(
        const RefPtr<Conf::IFormatFile>& format, const RefPtr<IDataOutput>& output) const = 0;
    virtual bool HasMuxer(const std::string& container) const = 0;

protected:
    ~IMuxerFactory() override = default;
};

// The processor that pulls the encoded streams, in list order, into the muxer on a thread of its own.
// Stop is cooperative: the run ends after the data at hand, the file is closed, and OnStop follows.
// A failure ends the run with OnException alone; failures of writing the file are MuxerExceptions
// (NoSpaceLeft when the device is full, OutputNotCreatable when the output cannot be opened).
RefPtr<IStreamProcessor> CreateStreamProcessor(
    const std::vector<RefPtr<IEncodedStream>>& streams, const RefPtr<IMuxer>& muxer);

} // namespace Vorlix::Proc

namespace Vorlix::Core {

// The export side of the media-processing service; one of each per process.
RefPtr<Proc::IEncoderFactory> GetEncoderFactory();
RefPtr<Proc::IMuxerFactory> GetMuxerFactory();

// Threads an encoder gets when its settings leave them to it: the machine's cores, at most 8. More
// buys no speed at 1080p and costs each thread its own frame buffers.
int DefaultEncoderThreads();

class DataOutputFF
{
public:
    static RefPtr<Proc::IDataOutput> Create(const ioPath& path);
};

// Deletes a file; nothing happens when there is none.
void RemoveFile(const ioPath& path);

// Whether the muxer factory's muxer for the container writes exactly the one output file: false for an
// unknown container and for muxers that make files of their own (segments, playlists, picture
// sequences, copies to other outputs).
bool IsSingleFileContainer(const std::string& container);

} // namespace Vorlix::Core
