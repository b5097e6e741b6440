#include "FilmStrip/FramesExtractor.h"

#include <procbase/IDataVideo.h>
#include <procbase/IStreamVideo.h>

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <exception>

namespace FilmStrip {

FramesExtractor::FramesExtractor(
    Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& stream, std::deque<long long> const& times)
    : stream(stream)
    , times(times)
{ }

FramesExtractor::~FramesExtractor() = default;

void FramesExtractor::execute(Task::Object::Reporter* reporter)
{
    try {
        if (reporter)
            reporter->report(0.0);
        if (stream) {
            for (long long const time : times) {
                stream->RequestSeek(time * 1000, nullptr);
                stream->DoSeek();
                frames.insert(time, stream->Read());
            }
        }
        if (reporter)
            reporter->report(1.0);
        if (stream)
            stream->ReleaseInternalData();
    } catch (std::exception const& error) {
        // The frames read so far stay; the later times remain wanted.
        LOG(ERROR) << "Error while reading frame from stream. Details:" << boost::diagnostic_information(error);
    }
}

} // namespace FilmStrip
