#pragma once

#include <string>

#include <grabbase/CaptureStream.h>

namespace Vorlix::CaptuRE {

// A provider that hands every consumer the one stream it holds; nothing is split or fed.
template <class T> class StreamSplitterSimple final : public RefCountImpl<IStreamProviderSplitter<T>>
{
public:
    using Data = typename IStreamProvider<T>::Data;
    using Format = typename IStreamSplitter<T>::Format;

    static RefPtr<StreamSplitterSimple> Create(const RefPtr<ICaptureStream<T>>& stream)
    {
        return RefPtr<StreamSplitterSimple>(new StreamSplitterSimple(stream));
    }

    // The same stream whatever the name; the observer is not registered.
    RefPtr<T> GetStream(const std::string&, ICaptureStreamObserver<Data>*) override { return m_stream; }

    bool IsFake() const override { return false; }
    void SetFrame(const RefPtr<Data>&) override { }
    void NotifySkipped(long long) override { }
    void NotifyDecodeError(long long) override { }
    void SetFormatCodec(const Format&) override { }
    void Terminate() override
    {
        if (m_stream)
            m_stream->Terminate();
    }

private:
    explicit StreamSplitterSimple(const RefPtr<ICaptureStream<T>>& stream)
        : m_stream(stream)
    { }
    ~StreamSplitterSimple() override = default;

    const RefPtr<ICaptureStream<T>> m_stream;
};

} // namespace Vorlix::CaptuRE
