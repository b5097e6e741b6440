#include "handler/BeatDetectionHandler.h"

#include "Analysis/BeatDetectionHelper.h"
#include "Report/Progress.h"
#include "Report/Reporter.h"
#include "Types/String.h"

#include <glog/logging.h>

#include <QCoreApplication>
#include <QWidget>

#include <memory>
#include <typeinfo>
#include <vector>

// The progress record of the running detection; the shell presents it as a dialog while it exists.
class BeatDetectionHandler::ProgressHelper : public QObject, public Report::Reporter
{
public:
    explicit ProgressHelper(BeatDetectionHandler& handler)
        : PubSub::Agent("BeatDetectionHandler")
        , QObject(&handler)
        , m_handler(handler)
        , m_title(QCoreApplication::translate("QObject", "Beat Detection"))
        , m_label(QCoreApplication::translate("QObject", "Detecting audio beats..."))
        , m_cancel(QCoreApplication::translate("QObject", "Cancel"))
        , m_record(std::make_unique<Report::Progress>())
    {
        m_record->title = &m_title;
        m_record->label = &m_label;
        m_record->cancelButtonText = &m_cancel;
        m_record->total = 100;
        m_record->passed = 0;
        m_record->isCanceled = false;
        m_record->uniqueModal = true;
        doAdd(m_record.get(), false);
    }

    // Removing the record closes the dialog.
    ~ProgressHelper() override
    {
        std::vector<Report::Progress const*> known;
        for (auto const& entry : knownObjects())
            known.push_back(entry.first);
        for (Report::Progress const* record : known) {
            doRemove(record);
            forget(record);
        }
    }

    void setPassed(int passed)
    {
        // A record the presenter no longer has is replaced by a plain one.
        auto chain = change(knows(m_record.get()) ? m_record.get() : nullptr);
        chain->passed = passed;
    }

protected:
    // The dialog stays until the detection has ended.
    void canceled(Report::Progress const*) override
    {
        if (m_handler.m_helper)
            m_handler.m_helper->cancel();
    }

private:
    BeatDetectionHandler& m_handler;
    Types::String const m_title;
    Types::String const m_label;
    Types::String const m_cancel;
    std::unique_ptr<Report::Progress> m_record;
};

BeatDetectionHandler::BeatDetectionHandler(QWidget* parent)
    : PubSub::Agent("BeatDetectionHandler")
    , QObject(parent)
    , m_parentWidget(parent)
{
    subscribeAll(typeid(BeatDetection::SubscriptionObject).name());
}

BeatDetectionHandler::~BeatDetectionHandler()
{
    unsubscribeAll(typeid(BeatDetection::SubscriptionObject).name());
}

void BeatDetectionHandler::setPlayback(Playback::Object const* playback)
{
    if (m_playback)
        playbackForget(m_playback);
    m_playback = playback;
    if (playback)
        playbackObserve(playback);
}

void BeatDetectionHandler::setTimeline(Timeline::Object const* timeline)
{
    if (m_timeline)
        timelineForget(m_timeline);
    m_timeline = timeline;
    if (timeline)
        timelineObserve(timeline);
}

void BeatDetectionHandler::notify(BeatDetection::StartDetectionRequest const& request)
{
    // The panel keeps the subscription object; the helper only borrows it.
    auto* helper = new BeatDetectionHelper(request.object, this);
    m_helper = helper;
    helper->setAudio(request.audio);
    connect(helper, &AbstractAnalyzeHelper::stateChanged, this, &BeatDetectionHandler::controlBeatHelperState);
    connect(helper, &AbstractAnalyzeHelper::progress, this, &BeatDetectionHandler::processProgress);
    helper->start();
}

BeatDetectionHelper* BeatDetectionHandler::currentHelper() const
{
    return m_helper;
}

void BeatDetectionHandler::processProgress(int percent)
{
    // The dialog opens with the first progress, not at the start.
    if (!m_progress)
        m_progress = new ProgressHelper(*this);
    m_progress->setPassed(percent);
}

void BeatDetectionHandler::controlBeatHelperState()
{
    // An older detection that ended goes at once; the dialog follows the newest one only.
    auto* ended = qobject_cast<BeatDetectionHelper*>(sender());
    if (ended && ended != m_helper && ended->currentState() >= Progress::Failed)
        ended->deleteLater();
    if (!m_helper)
        return;
    switch (m_helper->currentState()) {
    case Progress::Failed:
        LOG(ERROR) << "Beat detection failed";
        break;
    case Progress::Cancelled:
    case Progress::Finished:
        break;
    default:
        return;
    }
    if (m_progress)
        m_progress->deleteLater();
    m_helper->deleteLater();
}
