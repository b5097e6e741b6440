#pragma once

#include <string>
#include <vector>

#include <corebase/IoPath.h>
#include <corebase/RefCountable.h>
#include <formatconf/IFormatFile.h>
#include <procbase/IStreamRaw.h>
#include <procbase/IStreamReader.h>

// The reading road of a media file, step by step: an opened input, the parser that describes it, the
// demuxer over the parser and the stream reader over the demuxer. OpenMediaFile (MediaFile.h) takes
// all steps at once.
namespace Vorlix::Proc {

// A local media file opened for reading.
class IDataInput : public virtual IRefCountable
{
public:
    // UTF-8.
    virtual std::string GetPath() const = 0;

protected:
    ~IDataInput() override = default;
};

// What a parser found in its input: the file's description and its streams.
class IParser : public virtual IRefCountable
{
public:
    // Microseconds; 0 when neither the container nor a stream tells.
    virtual long long GetDuration() const = 0;
    virtual RefPtr<const Conf::IFormatFile> GetFormatFile() const = 0;
    virtual std::vector<RefPtr<IStreamRaw>> GetStreams() const = 0;

protected:
    ~IParser() override = default;
};

class IParserFactory : public virtual IRefCountable
{
public:
    // Throws Vorlix::Proc::ProcessingError when the input holds no media it can read, and
    // Vorlix::InvalidArgumentException for a null input.
    virtual RefPtr<IParser> CreateParser(const RefPtr<IDataInput>& input) const = 0;

protected:
    ~IParserFactory() override = default;
};

// Hands out the streams of a parsed file. Decoders read their stream's packets themselves.
class IDemuxer : public virtual IRefCountable
{
public:
    virtual RefPtr<IParser> GetParser() const = 0;
    virtual std::vector<RefPtr<IStreamRaw>> GetStreams() const = 0;

protected:
    ~IDemuxer() override = default;
};

class DemuxerQueue
{
public:
    // Throws Vorlix::InvalidArgumentException for a null parser.
    static RefPtr<IDemuxer> Create(const RefPtr<IParser>& parser);
};

class StreamReader
{
public:
    // Throws Vorlix::InvalidArgumentException for a null demuxer.
    static RefPtr<IStreamReader> Create(const RefPtr<IDemuxer>& demuxer);
};

} // namespace Vorlix::Proc

namespace Vorlix::Core {

class DataInputFF
{
public:
    // Opens a local file (see OpenMediaFile for which files and how). Throws
    // Vorlix::Proc::ProcessingError when it cannot be opened.
    static RefPtr<Proc::IDataInput> Create(const ioPath& path);
};

} // namespace Vorlix::Core
