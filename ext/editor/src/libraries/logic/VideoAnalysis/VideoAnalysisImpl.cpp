#include "VideoAnalysis/VideoAnalysisImpl.h"

#include "Analysis/Analyzer.h"
#include "DHSVFrameAnalyzer/DHSVFrameAnalyzer.h"

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <mediaclient/ClientAPI.h>
#include <mediahub/CoreManager.h>
#include <procbase/IStreamReader.h>

#include <QThread>

#include <algorithm>

namespace VideoAnalysis {

namespace Proc = Vorlix::Proc;
using Vorlix::RefPtr;

namespace {

int decoderThreads()
{
    return std::max(2, QThread::idealThreadCount());
}

} // namespace

VideoAnalysisImpl::VideoAnalysisImpl(Types::String const& path)
    : m_frameAnalyzer(DHSVFrameAnalyzer::Create(Vorlix::Core::CoreManager::Instance().GetEffectFactory()))
    , m_path(path)
{ }

VideoAnalysisImpl::~VideoAnalysisImpl() = default;

void VideoAnalysisImpl::execute(Task::Object::Reporter* reporter)
{
    {
        QMutexLocker lock(&m_mutex);
        m_reporter = reporter;
    }
    try {
        RefPtr<Proc::IStreamReader> const source = Vorlix::ClientAPI::OpenSource(m_path.toUtf8().toStdString());
        RefPtr<Proc::IStreamVideo> decoded;
        for (int index = 0; source && index < source->GetStreamCount(); ++index) {
            RefPtr<Proc::IStreamRaw> const raw = source->GetStream(index);
            if (!raw || raw->GetMediaType() != Proc::IStreamRaw::MediaVideo)
                continue;
            decoded = Vorlix::Core::CoreManager::Instance().GetCodecFactory()->CreateDecoderVideo(raw);
            break;
        }
        if (decoded) {
            // Nothing else decodes for this task: it may use every core.
            Vorlix::Core::Property settings = decoded->GetSettings();
            settings.SetChild(Proc::ICodecFactory::DECODER_THREADS_KEY, static_cast<long long>(decoderThreads()));
            decoded->Initialize(settings);
            m_analyzer = new Analysis::Analyzer<Proc::IStreamVideo>(decoded);
            m_analyzer->AddObjectDetector(m_frameAnalyzer);
            m_analyzer->SetEventsHandler(this);
            m_analyzer->Start();
            decoded->ReleaseInternalData();
        }
    } catch (std::exception const& error) {
        LOG(ERROR) << boost::diagnostic_information(error);
    }
    QMutexLocker lock(&m_mutex);
    m_reporter = nullptr;
}

void VideoAnalysisImpl::OnException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (std::exception const& failure) {
        LOG(ERROR) << "Video analysis failed" << boost::diagnostic_information(failure);
    } catch (...) { }
}

void VideoAnalysisImpl::OnProgress(int percent, long long, long long, int, int)
{
    bool cancelled = false;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_reporter)
            return;
        try {
            m_reporter->report(percent / 100.0);
        } catch (Task::Object::Cancel const&) {
            cancelled = true;
        }
    }
    // Outside the lock: stopping only marks the analyzer, which ends after the current frame.
    if (cancelled && m_analyzer)
        m_analyzer->Stop();
}

std::map<long long, double> VideoAnalysisImpl::statistics() const
{
    return m_frameAnalyzer ? m_frameAnalyzer->GetStatMap() : std::map<long long, double>();
}

} // namespace VideoAnalysis
