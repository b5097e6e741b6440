#include "BeatDetection/BeatDetector.h"

#include "BeatDetection/Analyzer.h"

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <mediaclient/ClientAPI.h>
#include <mediahub/CoreManager.h>
#include <mediahub/ICodecFactory.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamRaw.h>
#include <procbase/IStreamReader.h>

#include <QMutexLocker>

#include <stdexcept>

namespace BeatDetection {

namespace {

using Vorlix::RefPtr;
using Vorlix::Proc::BeatDetection::Analyzer;

} // namespace

BeatDetectorImpl::BeatDetectorImpl() = default;

BeatDetectorImpl::BeatDetectorImpl(
    RefPtr<Vorlix::Proc::IStreamAudio> const& stream, RefPtr<Vorlix::Proc::IFilterFactory const> const& factory)
{
    if (!stream || !factory)
        return;
    try {
        m_analyzer = new Analyzer(stream, factory);
        // Before anyone can pause it: the analyzer tells its handler of pauses on the caller's thread.
        m_analyzer->SetEventsHandler(this);
    } catch (std::exception const& error) {
        LOG(ERROR) << "Beat detection failed: " << boost::diagnostic_information(error);
    }
}

BeatDetectorImpl::~BeatDetectorImpl() = default;

void BeatDetectorImpl::execute(Task::Object::Reporter* reporter)
{
    begin(reporter);
    analyse();
}

void BeatDetectorImpl::begin(Task::Object::Reporter* reporter)
{
    QMutexLocker locker(&m_mutex);
    m_reporter = reporter;
}

void BeatDetectorImpl::setAnalyzer(RefPtr<Analyzer> const& analyzer)
{
    if (analyzer)
        analyzer->SetEventsHandler(this);
    QMutexLocker locker(&m_mutex);
    m_analyzer = analyzer;
}

RefPtr<Analyzer> BeatDetectorImpl::analyzer() const
{
    QMutexLocker locker(&m_mutex);
    return m_analyzer;
}

void BeatDetectorImpl::analyse()
{
    try {
        RefPtr<Analyzer> const analyzer = this->analyzer();
        if (!analyzer)
            throw std::runtime_error("no audio stream to analyse");
        analyzer->Start();
        std::map<long long, double> beats = analyzer->Beats();
        QMutexLocker locker(&m_mutex);
        // A cancel or a failure reported meanwhile stands: its emptied map is the result.
        if (m_result == None) {
            m_beats = std::move(beats);
            m_result = Completed;
        }
    } catch (std::exception const& error) {
        LOG(ERROR) << "Beat detection failed: " << boost::diagnostic_information(error);
        QMutexLocker locker(&m_mutex);
        m_result = Failed;
        m_beats.clear();
    }
    QMutexLocker locker(&m_mutex);
    m_reporter = nullptr;
}

int BeatDetectorImpl::result() const
{
    QMutexLocker locker(&m_mutex);
    return m_result;
}

std::map<long long, double> BeatDetectorImpl::beats() const
{
    QMutexLocker locker(&m_mutex);
    return m_beats;
}

void BeatDetectorImpl::pause()
{
    if (RefPtr<Analyzer> const analyzer = this->analyzer())
        analyzer->Pause();
}

void BeatDetectorImpl::resume()
{
    if (RefPtr<Analyzer> const analyzer = this->analyzer())
        analyzer->Resume();
}

void BeatDetectorImpl::OnProgress(int percent, long long, long long, int, int)
{
    RefPtr<Analyzer> stopping;
    {
        QMutexLocker locker(&m_mutex);
        if (!m_reporter || m_result == Cancelled)
            return;
        try {
            m_reporter->report(percent / 100.0);
        } catch (Task::Object::Cancel const&) {
            m_result = Cancelled;
            m_beats.clear();
            stopping = m_analyzer;
        }
    }
    // Outside the lock: this runs on the analyzer's own thread, which Stop only interrupts.
    if (stopping)
        stopping->Stop();
}

void BeatDetectorImpl::OnException(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (std::exception const& failure) {
        LOG(ERROR) << "Beat detection failed " << boost::diagnostic_information(failure);
    } catch (...) {
        LOG(ERROR) << "Beat detection failed " << boost::current_exception_diagnostic_information();
    }
    QMutexLocker locker(&m_mutex);
    m_result = Failed;
    m_beats.clear();
}

BeatDetectorForFileImpl::BeatDetectorForFileImpl(Types::String const* path)
    : m_path(path ? *path : Types::String())
{ }

BeatDetectorForFileImpl::~BeatDetectorForFileImpl() = default;

void BeatDetectorForFileImpl::execute(Task::Object::Reporter* reporter)
{
    begin(reporter);
    try {
        RefPtr<Vorlix::Proc::IStreamReader> const source = Vorlix::ClientAPI::OpenSource(m_path.toUtf8().toStdString());
        auto& core = Vorlix::Core::CoreManager::Instance();
        RefPtr<Vorlix::Proc::IStreamAudio> decoded;
        for (int index = 0; source && index < source->GetStreamCount() && !decoded; ++index) {
            RefPtr<Vorlix::Proc::IStreamRaw> const raw = source->GetStream(index);
            if (raw && raw->GetMediaType() == Vorlix::Proc::IStreamRaw::MediaAudio)
                decoded = core.GetCodecFactory()->CreateDecoderAudio(raw);
        }
        // Without an audio stream the run fails like any other.
        if (decoded)
            setAnalyzer(new Analyzer(decoded, core.GetFilterFactory()));
    } catch (std::exception const& error) {
        LOG(ERROR) << "Beat detection failed: " << boost::diagnostic_information(error);
    }
    analyse();
}

} // namespace BeatDetection
