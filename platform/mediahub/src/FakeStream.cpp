#include <mediahub/FakeStream.h>

#include <corebase/Exception.h>

namespace Vorlix::Proc {

namespace {

[[noreturn]] void notImplemented(const char* signature, const char* file, int line)
{
    throw Details::Decorate(LogicException() << ErrorDescription("Method not implemented"), signature, file, line);
}

} // namespace

template <class StreamType>
FakeStream<StreamType>::FakeStream(const RefPtr<Data>& data, const RefPtr<const Format>& format, long long duration)
    : m_duration(duration)
    , m_data(data)
    , m_format(format)
{
    if (!m_data)
        VORLIX_THROW(InvalidArgumentException, "A fake stream needs template data");
}

template <class StreamType> void FakeStream<StreamType>::Initialize(const Core::Property&)
{
    notImplemented(__PRETTY_FUNCTION__, __FILE__, __LINE__);
}

template <class StreamType> Core::Property FakeStream<StreamType>::GetSettings() const
{
    notImplemented(__PRETTY_FUNCTION__, __FILE__, __LINE__);
}

template <class StreamType> RefPtr<typename FakeStream<StreamType>::Data> FakeStream<StreamType>::Read()
{
    if (m_position >= m_duration || m_data->GetDuration() <= 0)
        return nullptr;
    RefPtr<Data> copy = m_data->Clone();
    copy->SetTimeStamp(m_position);
    // The last block of samples is cut at the duration, so the sound lasts exactly that long; a picture
    // stays whole.
    if constexpr (std::is_same_v<StreamType, IStreamAudio>) {
        if (copy->GetDuration() > m_duration - m_position)
            copy->TrimEnd(copy->GetDuration() - (m_duration - m_position));
    }
    m_position += copy->GetDuration();
    return copy;
}

template class FakeStream<IStreamVideo>;
template class FakeStream<IStreamAudio>;

} // namespace Vorlix::Proc
