#include "handler/FileStabilizeHandler.h"

#include "gui/StabilizationSetupDialog.h"

#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Dialog.h"
#include "Error/TranscodingErrorText.h"
#include "Media/File.h"
#include "Player/CompositionProviderRegistrator.h"
#include "Player/PlayerControlPanel.h"
#include "Report/Progress.h"
#include "SceneHelper.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipTiming.h"
#include "Timeline/Link.h"
#include "Timeline/Object.h"

#include <libVQtUtil/ExclusiveService.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTimer>
#include <QWidget>

#include <glog/logging.h>

#include <typeinfo>
#include <utility>

namespace {

QString handlerText(char const* text)
{
    return QCoreApplication::translate("FileStabilizeHandler", text);
}

// What a stabilized file depends on besides its source.
bool sameSettings(Stabilization::Object const& a, Stabilization::Object const& b)
{
    return a.shakiness == b.shakiness && a.accuracy == b.accuracy && a.stepsize == b.stepsize
        && a.smoothing == b.smoothing && a.optzoom == b.optzoom;
}

bool sameStabilization(Stabilization::Object const& a, Stabilization::Object const& b)
{
    return sameSettings(a, b) && a.sourcePositionOriginal == b.sourcePositionOriginal
        && a.sourceDurationOriginal == b.sourceDurationOriginal && a.pathOriginal == b.pathOriginal
        && a.pathStabilized == b.pathStabilized;
}

} // namespace

// ---------------------------------------------------------------------------------------------

FileStabilizeHandler::PreviewProvider::PreviewProvider(QObject* parent)
    : PubSub::Agent("PreviewProvider")
    , CompositionProvider(parent)
{
    // The file preview controller takes the record over and builds its composition.
    Preview::View<Media::FileTarget>::doAdd(&m_record, false);
}

FileStabilizeHandler::PreviewProvider::~PreviewProvider()
{
    // The composition goes with the record: the player must not keep showing it.
    if (inUse && composition())
        setComposition(nullptr);
    if (Preview::View<Media::FileTarget>::knows(&m_record))
        Preview::View<Media::FileTarget>::doRemove(&m_record);
}

void FileStabilizeHandler::PreviewProvider::open(
    Types::String const* path, long long duration, int videoTrack, int audioTrack)
{
    if (!path)
        return;
    // The path object may be one whose text changes: the text shown last is what counts.
    if (!m_openedText.isNull() && m_openedText == *path && m_target.mainVideoTrack == videoTrack
        && m_target.mainAudioTrack == audioTrack)
        return;
    m_target.path = path;
    m_target.mainVideoTrack = videoTrack;
    m_target.mainAudioTrack = audioTrack;
    m_openedText = *path;
    if (!Preview::View<Media::FileTarget>::knows(&m_record))
        return;
    {
        auto chain = Preview::View<Media::FileTarget>::change(&m_record);
        chain->target = nullptr;
    }
    auto chain = Preview::View<Media::FileTarget>::change(&m_record);
    chain->duration = duration;
    chain->target = &m_target;
}

void FileStabilizeHandler::PreviewProvider::close()
{
    m_openedText = QString();
    m_pendingSeek = -1;
    if (!Preview::View<Media::FileTarget>::knows(&m_record))
        return;
    auto chain = Preview::View<Media::FileTarget>::change(&m_record);
    chain->target = nullptr;
}

void FileStabilizeHandler::PreviewProvider::previewChanged(Preview::Object<Media::FileTarget> const* record)
{
    // Followed, so that a seek can wait for the file's length.
    if (record->composition && !Composition::CompositionView::knows(record->composition))
        Composition::CompositionView::observe(record->composition);
    setComposition(record->composition);
}

void FileStabilizeHandler::PreviewProvider::seek(long long position)
{
    m_pendingSeek = position;
    applySeek();
}

void FileStabilizeHandler::PreviewProvider::rangeChanged(Composition::Object const* shown)
{
    if (shown == composition())
        applySeek();
}

void FileStabilizeHandler::PreviewProvider::applySeek()
{
    Composition::Object const* shown = composition();
    // The composition's owner clamps the position into its range, which is empty until the file has opened.
    if (m_pendingSeek < 0 || !shown || !shown->marker || !shown->range || shown->range->to <= 0)
        return;
    long long const position = std::exchange(m_pendingSeek, -1);
    if (!Composition::MarkerView::knows(shown->marker))
        Composition::MarkerView::observe(shown->marker);
    auto chain = Composition::MarkerView::change(shown->marker);
    chain->position = position;
}

// ---------------------------------------------------------------------------------------------

FileStabilizeHandler::ProgressHelper::ProgressHelper(FileStabilizeHandler& handler)
    : PubSub::Agent("FileStabilizeHandler")
    , QObject(&handler)
    , m_handler(handler)
    , m_title(handlerText("Stabilizing file"))
    , m_cancel(handlerText("Cancel"))
{
    m_record.total = 100;
    m_record.passed = 0;
    m_record.title = &m_title;
    m_record.cancelButtonText = &m_cancel;
    // The dialog belongs to the setup dialog, the modal window at the time.
    m_record.uniqueModal = false;
    doAdd(&m_record, false);
}

FileStabilizeHandler::ProgressHelper::~ProgressHelper()
{
    if (knows(&m_record))
        doRemove(&m_record);
    forget(&m_record);
}

void FileStabilizeHandler::ProgressHelper::setPassed(int passed)
{
    if (!knows(&m_record))
        return;
    m_label = Types::String(handlerText("Stabilizing. Completed %1 %. Please Wait.").arg(passed));
    auto chain = change(&m_record);
    chain->passed = passed;
    chain->label = &m_label;
    chain->title = &m_title;
    chain->cancelButtonText = &m_cancel;
}

void FileStabilizeHandler::ProgressHelper::canceled(Report::Progress const*)
{
    m_handler.stopFileStabilizingProcess();
}

// ---------------------------------------------------------------------------------------------

FileStabilizeHandler::FileStabilizeHandler(QWidget* parent)
    : PubSub::Agent("FileStabilizeHandler")
    , QObject(parent)
    , m_parentWidget(parent)
{
    resetParameters();
    PubSub::Details::SubscriberBase::subscribeAll(typeid(Timeline::Clip).name());
    m_bounds.enabled = true;
    Composition::RangeView::doAdd(&m_bounds, true);
    m_originalPreview = new PreviewProvider(this);
    m_stabilizedPreview = new PreviewProvider(this);
    m_promptComposition = new CompositionProvider(this);
    CompositionProviderRegistrator(m_originalPreview, false);
    CompositionProviderRegistrator(m_stabilizedPreview, false);
    CompositionProviderRegistrator(m_promptComposition, false);
}

FileStabilizeHandler::~FileStabilizeHandler()
{
    PubSub::Details::SubscriberBase::unsubscribeAll(typeid(Timeline::Clip).name());
    stopListening();
    // The dialog edits this handler's record: it must not outlive it.
    delete m_setupDialog.data();
    delete m_progress.data();
    for (QString const& file : qAsConst(m_producedFiles)) {
        bool kept = false;
        for (QSet<QString> const& files : qAsConst(m_keptFiles))
            kept = kept || files.contains(file);
        if (!kept)
            QFile::remove(file);
    }
    if (Composition::RangeView::knows(&m_bounds))
        Composition::RangeView::doRemove(&m_bounds);
    // The playback record is not forgotten here: it may be gone already, and the views' own ending reads nothing.
}

void FileStabilizeHandler::setPlayback(Playback::Object const* playback)
{
    if (m_playback && playbackIsObserved(m_playback))
        playbackForget(m_playback);
    m_playback = playback;
    if (playback)
        playbackObserve(playback);
}

void FileStabilizeHandler::setSceneHelper(SceneHelper* helper)
{
    m_sceneHelper = helper;
    if (m_sceneClient)
        m_sceneClient->setService(helper);
    else
        m_sceneClient = new ExclusiveClient(helper, this);
}

void FileStabilizeHandler::setVideoDevice(Device::Output<Media::Video> const* output)
{
    if (m_output)
        PubSub::Details::SubscriberBase::unsubscribe(m_output);
    m_output = output;
    if (output)
        PubSub::Details::SubscriberBase::subscribe(output);
}

StabilizationSetupDialog* FileStabilizeHandler::setupDialog() const
{
    return m_setupDialog;
}

void FileStabilizeHandler::retranslate()
{
    if (m_setupDialog)
        m_setupDialog->setWindowTitle(tr("Stabilizing file"));
}

void FileStabilizeHandler::keepFiles(QSet<QString> const& files, QString const& projectPath)
{
    m_keptFiles.insert(projectPath, files);
}

// ---------------------------------------------------------------------------------------------
// The clip's source range, in ms.

Timeline::ClipTiming const* FileStabilizeHandler::clipTiming() const
{
    if (!m_clip || !m_clip->timeline)
        return nullptr;
    auto const found = m_clip->timeline->clips.find(m_clip);
    return found == m_clip->timeline->clips.end() ? nullptr : &found->second;
}

bool FileStabilizeHandler::isAlreadyStabilized() const
{
    Stabilization::Object const* stabilization = m_clip ? m_clip->stabilization : nullptr;
    return stabilization && stabilization->pathStabilized && m_clip->file && m_clip->file->path
        && *m_clip->file->path == *stabilization->pathStabilized;
}

double FileStabilizeHandler::sourceScale() const
{
    Timeline::ClipTiming const* timing = clipTiming();
    if (!timing || timing->sourceDuration <= 0)
        return 1.0;
    return double(m_clip->sourceDuration) / double(timing->sourceDuration);
}

long long FileStabilizeHandler::sourceStart() const
{
    Timeline::ClipTiming const* timing = clipTiming();
    if (!timing)
        return 0;
    return timing->reversed ? timing->sourceDuration - timing->sourcePosition - timing->duration
                            : timing->sourcePosition;
}

bool FileStabilizeHandler::coversPartOf(QString const& file, long long start) const
{
    Timeline::ClipTiming const* timing = clipTiming();
    if (!timing || !isAlreadyStabilized() || file != *m_clip->stabilization->pathStabilized)
        return false;
    auto const covered = static_cast<long long>(sourceScale() * double(timing->duration) + 0.5);
    return start > 0 || covered < m_clip->sourceDuration;
}

Composition::Range const* FileStabilizeHandler::createPlaybackBounds(bool stabilized, QString const& file)
{
    Timeline::ClipTiming const* timing = clipTiming();
    if (!timing)
        return nullptr;
    double const k = sourceScale();
    double const s = double(sourceStart());
    long long from = 0;
    long long to = 0;
    if (!stabilized) {
        from = static_cast<long long>(s * k);
        if (m_clip->stabilization)
            from += m_clip->stabilization->sourcePositionOriginal;
        to = from + static_cast<long long>(double(timing->duration) * k);
    } else if (coversPartOf(file, sourceStart())) {
        from = static_cast<long long>(s * k);
        to = static_cast<long long>((s + double(timing->duration)) * k);
    } else {
        // A freshly stabilized file holds exactly the clip's range.
        return nullptr;
    }
    {
        auto chain = Composition::RangeView::change(&m_bounds);
        chain->from = from;
        chain->to = to;
    }
    return &m_bounds;
}

long long FileStabilizeHandler::durationForStabFile(QString const& file) const
{
    Timeline::ClipTiming const* timing = clipTiming();
    if (!timing)
        return 0;
    double const k = sourceScale();
    if (coversPartOf(file, sourceStart()))
        return static_cast<long long>((double(timing->duration) + double(sourceStart())) * k);
    return static_cast<long long>(double(timing->duration) * k);
}

int FileStabilizeHandler::linkedAudioTrack() const
{
    if (!m_clip || !m_clip->timeline)
        return -1;
    Timeline::Object const* timeline = m_clip->timeline;
    for (auto const& [slave, link] : timeline->links) {
        if (link.master != m_clip)
            continue;
        auto const timing = timeline->clips.find(slave);
        if (timing != timeline->clips.end() && timing->second.track == TrackTypes::VideoAudio)
            return slave->mediaTrack;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------

void FileStabilizeHandler::stopPlayback()
{
    if (!m_playback || !playbackIsObserved(m_playback) || m_playback->state != Playback::Object::Playing)
        return;
    auto chain = Playback::Details::ObjectViewBase::change(m_playback);
    chain->state = Playback::Object::Stopped;
}

void FileStabilizeHandler::clearPlaybackBounds()
{
    setPlaybackBounds(nullptr);
}

void FileStabilizeHandler::setPlaybackBounds(Composition::Range const* bounds)
{
    if (!m_playback || !playbackIsObserved(m_playback) || m_playback->boundRange == bounds)
        return;
    auto chain = Playback::Details::ObjectViewBase::change(m_playback);
    chain->boundRange = bounds;
}

void FileStabilizeHandler::listenTo(Types::String const* path)
{
    if (m_listening == path)
        return;
    stopListening();
    m_listening = path;
    if (path)
        PubSub::Details::SubscriberBase::subscribe(path);
}

void FileStabilizeHandler::stopListening()
{
    if (m_listening)
        PubSub::Details::SubscriberBase::unsubscribe(m_listening);
    m_listening = nullptr;
}

void FileStabilizeHandler::deleteProgressLater()
{
    if (m_progress)
        m_progress->deleteLater();
    m_progress = nullptr;
}

void FileStabilizeHandler::resetParameters()
{
    m_parameters = Stabilization::Object();
    m_parameters.shakiness = 5;
    m_parameters.accuracy = 15;
    m_parameters.stepsize = 6;
    m_parameters.smoothing = 15;
    m_parameters.optzoom = Stabilization::Object::ZoomStatic;
    m_parameters.originalVideoStreamIndex = -1;
    m_parameters.originalAudioStreamIndex = -1;
    m_parameters.pathOriginal = nullptr;
    m_parameters.pathStabilized = nullptr;
    m_parameters.sourcePositionOriginal = 0;
    m_parameters.sourceDurationOriginal = 0;
}

// ---------------------------------------------------------------------------------------------

void FileStabilizeHandler::notify(Timeline::ClipStabilizeRequest const& request)
{
    Timeline::Clip const* clip = request.clip;
    if (!clip || !clip->file || !clip->file->path)
        return;
    if (clip->stabilization && !clip->stabilization->pathOriginal)
        return;
    if (m_clip)
        return;
    m_clip = clip;

    if (!request.stabilize) {
        // The timeline controller puts the original file back.
        if (Stabilization::Object const* stabilization = clip->stabilization) {
            Timeline::ChangeStabilizationRequest const change(
                clip->timeline, clip, stabilization->pathOriginal, nullptr, stabilization->sourceDurationOriginal);
            PubSub::Details::SinglePublisher<Timeline::ChangeStabilizationRequest>::publish(change);
        }
        m_clip = nullptr;
        return;
    }

    stopPlayback();
    bool const already = isAlreadyStabilized();
    if (clip->stabilization)
        m_parameters = *clip->stabilization;
    else
        resetParameters();
    m_producedBySetup = false;
    m_madeWith = Stabilization::Object();
    if (already) {
        m_originalPath = clip->stabilization->pathOriginal;
        m_stabilizedFile = Types::String(static_cast<QString const&>(*clip->stabilization->pathStabilized));
        m_madeWith = *clip->stabilization;
    } else {
        m_originalPath = clip->file->path;
        m_stabilizedFile = Types::String();
    }

    m_applyMode = Ready;
    createSetupDialog();
    m_setupDialog->show();
    m_setupDialog->setStabilization(&m_parameters, !already);
    showFilePreview(already);
}

void FileStabilizeHandler::createSetupDialog()
{
    if (m_setupDialog)
        return;
    auto* dialog = new StabilizationSetupDialog(m_output, m_parentWidget);
    dialog->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    connect(dialog, &StabilizationSetupDialog::stabilizationStart, this,
        &FileStabilizeHandler::stabilizationStartRequested);
    connect(
        dialog, &StabilizationSetupDialog::stabilizationSave, this, &FileStabilizeHandler::stabilizationSaveRequested);
    connect(dialog, &StabilizationSetupDialog::stabilizationCancel, this,
        &FileStabilizeHandler::stabilizationCancelRequested);
    connect(
        dialog, &StabilizationSetupDialog::previewModeChangeRequested, this, &FileStabilizeHandler::showFilePreview);
    connect(this, &FileStabilizeHandler::previewModeChanged, dialog, &StabilizationSetupDialog::previewModeChanged);
    m_setupDialog = dialog;
    if (m_sceneClient) {
        m_sceneClient->use();
        m_sceneClient->finalize();
    }
    retranslate();
}

void FileStabilizeHandler::showFilePreview(bool stabilized)
{
    if (!m_clip)
        return;
    stopPlayback();
    long long offset = -1;
    Composition::Object const* shown = m_panel ? m_panel->composition() : nullptr;
    if (shown && m_playback && m_playback->position
        && (shown == m_originalPreview->composition() || shown == m_stabilizedPreview->composition())) {
        offset = m_playback->position->position;
        if (m_playback->boundRange)
            offset -= m_playback->boundRange->from;
    }

    PreviewProvider* provider = nullptr;
    if (stabilized) {
        if (m_stabilizedFile.isEmpty()) {
            showStabilizePrompt();
            clearPlaybackBounds();
            emit previewModeChanged(true);
            return;
        }
        if (m_setupDialog)
            m_setupDialog->hideStabilizePrompt();
        provider = m_stabilizedPreview;
        clearPlaybackBounds();
        provider->open(&m_stabilizedFile, durationForStabFile(m_stabilizedFile), 0, 0);
    } else {
        if (m_setupDialog)
            m_setupDialog->hideStabilizePrompt();
        if (!m_originalPath) {
            clearPlaybackBounds();
            emit previewModeChanged(false);
            return;
        }
        provider = m_originalPreview;
        clearPlaybackBounds();
        provider->open(m_originalPath, 0, m_clip->mediaTrack, linkedAudioTrack());
    }
    provider->activate();
    QString const file = provider->file() ? QString(*provider->file()) : QString();
    Composition::Range const* bounds = createPlaybackBounds(stabilized, file);
    setPlaybackBounds(bounds);

    if (offset >= 0) {
        long long const position = offset + (bounds ? bounds->from : 0);
        Composition::Object const* composition = provider->composition();
        Composition::Marker const* marker = nullptr;
        if (composition && composition->marker)
            provider->seek(position);
        else if (!Composition::MarkerView::knownObjects().empty())
            marker = Composition::MarkerView::knownObjects().begin()->first;
        if (marker) {
            if (!Composition::MarkerView::knows(marker))
                Composition::MarkerView::observe(marker);
            auto chain = Composition::MarkerView::change(marker);
            chain->position = position;
        }
    }
    emit previewModeChanged(stabilized);
}

void FileStabilizeHandler::showStabilizePrompt()
{
    m_applyMode = Ready;
    if (m_playback && playbackIsObserved(m_playback)) {
        {
            auto chain = Playback::Details::ObjectViewBase::change(m_playback);
            chain->boundRange = nullptr;
        }
        {
            auto chain = Playback::Details::ObjectViewBase::change(m_playback);
            chain->video = nullptr;
        }
        auto chain = Playback::Details::ObjectViewBase::change(m_playback);
        chain->audio = nullptr;
    }
    m_promptComposition->activate();
    if (m_setupDialog)
        m_setupDialog->showStabilizePrompt(tr("Please start stabilizing"));
}

void FileStabilizeHandler::stabilizationStartRequested()
{
    startStabilization(Preview);
}

void FileStabilizeHandler::startStabilization(ApplyMode mode)
{
    Timeline::ClipTiming const* timing = clipTiming();
    if (!m_clip || !timing || !m_originalPath)
        return;
    stopPlayback();
    m_applyMode = mode;
    listenTo(m_originalPath);

    double const k = sourceScale();
    Stabilization::Object const* stabilization = m_clip->stabilization;
    m_parameters.sourcePositionOriginal = static_cast<long long>(double(sourceStart()) * k);
    if (stabilization)
        m_parameters.sourcePositionOriginal += stabilization->sourcePositionOriginal;
    m_parameters.sourceDurationOriginal
        = stabilization ? stabilization->sourceDurationOriginal : m_clip->sourceDuration;

    int video = -1;
    int audio = -1;
    if (stabilization) {
        video = stabilization->originalVideoStreamIndex;
        audio = stabilization->originalAudioStreamIndex;
    } else {
        Media::File const* file = m_clip->file;
        int const track = m_clip->mediaTrack;
        if (track >= 0 && track < int(file->videoTracks.size()) && file->videoTracks[track])
            video = file->videoTracks[track]->index;
        int const linked = linkedAudioTrack();
        if (linked >= 0 && linked < int(file->audioTracks.size()) && file->audioTracks[linked])
            audio = file->audioTracks[linked]->index;
    }
    m_parameters.originalVideoStreamIndex = video;
    m_parameters.originalAudioStreamIndex = audio;

    // The progress dialog comes first, so that a run that ends at once still takes it down.
    processStabilizing(0);
    Stabilization::FileStabilizeRequest const request(
        m_originalPath, &m_parameters, video, audio, static_cast<long long>(double(timing->duration) * k));
    PubSub::Details::SinglePublisher<Stabilization::FileStabilizeRequest>::publish(request);
}

void FileStabilizeHandler::processStabilizing(int progress)
{
    if (m_inProgress)
        return;
    m_inProgress = true;
    if (progress != 100) {
        if (!m_progress)
            m_progress = new ProgressHelper(*this);
        m_progress->setPassed(progress);
    } else {
        deleteProgressLater();
    }
    m_inProgress = false;
}

void FileStabilizeHandler::notify(Stabilization::FileStabilizeNotification const& notification)
{
    if (!m_clip || !m_originalPath || notification.object != m_originalPath)
        return;
    using Status = Stabilization::FileStabilizeNotification::Status;
    int const status = notification.status;
    if (status == Status::Failed || status == Status::Cancelled) {
        deleteProgressLater();
        stopListening();
        showFilePreview(false);
        m_applyMode = Ready;
        // Last: the warning waits for the user while the setup already shows the original again.
        if (status == Status::Failed) {
            QString const text = Error::describeTranscodingError(
                Error::applicationFacts(notification.errorCode, std::string()), Error::StabilizationContext);
            Dialog::showWarning(tr("Stabilization failed"), text);
        }
        return;
    }

    processStabilizing(static_cast<int>(notification.progress * 100 + 0.5));
    if (!notification.outputPath || notification.outputPath->isEmpty())
        return;
    QString const output = *notification.outputPath;
    m_stabilizedFile = Types::String(output);
    m_producedBySetup = status == Status::Produced;
    m_madeWith = m_parameters;
    stopListening();
    if (status == Status::Produced)
        m_producedFiles.insert(output);
    if (m_applyMode == Preview) {
        if (m_setupDialog)
            m_setupDialog->setStabilization(&m_parameters, false);
        showFilePreview(true);
    } else {
        showFilePreview(true);
        stabilizationSaveRequested();
    }
    m_applyMode = Ready;
}

void FileStabilizeHandler::stabilizationSaveRequested()
{
    if (m_applyMode == Inactive || !m_clip) {
        stabilizationCancelRequested();
        return;
    }
    Stabilization::Object const* current = m_clip->stabilization;
    if (isAlreadyStabilized() && (current == &m_parameters || sameStabilization(*current, m_parameters))) {
        stabilizationCancelRequested();
        return;
    }
    bool const ofClip = current && current->pathStabilized && m_stabilizedFile == *current->pathStabilized;
    // A file made before the settings were edited again is not theirs.
    bool const stale = !m_stabilizedFile.isEmpty() && !sameSettings(m_madeWith, m_parameters);
    if ((m_stabilizedFile.isEmpty() || ofClip || stale) && m_applyMode != Save) {
        startStabilization(Save);
        return;
    }
    Timeline::ClipTiming const* timing = clipTiming();
    if (!timing)
        return;
    m_parameters.pathStabilized = &m_stabilizedFile;
    m_parameters.pathOriginal = m_originalPath;
    Timeline::ChangeStabilizationRequest const change(m_clip->timeline, m_clip, &m_stabilizedFile, &m_parameters,
        static_cast<long long>(double(timing->duration) * sourceScale()));
    PubSub::Details::SinglePublisher<Timeline::ChangeStabilizationRequest>::publish(change);
    // The file is the clip's now, never deleted with the setup.
    m_stabilizedFile = Types::String();
    m_producedBySetup = false;
    cleanup();
}

void FileStabilizeHandler::stabilizationCancelRequested()
{
    // A run still going on would leave a file nobody applies or deletes.
    if (m_listening) {
        Stabilization::FileStabilizeCancelRequest const request(m_listening);
        PubSub::Details::SinglePublisher<Stabilization::FileStabilizeCancelRequest>::publish(request);
        stopListening();
        deleteProgressLater();
    }
    cleanup();
    if (m_stabilizedFile.isEmpty())
        return;
    QString const file = m_stabilizedFile;
    bool const produced = m_producedBySetup;
    m_stabilizedFile = Types::String();
    m_producedBySetup = false;
    // A reused file may be another clip's: only a file this setup made goes.
    if (!produced)
        return;
    if (QFile::remove(file) || !QFileInfo::exists(file)) {
        m_producedFiles.remove(file);
        return;
    }
    m_removals.insert(file, 0);
    if (!m_removalScheduled) {
        m_removalScheduled = true;
        QTimer::singleShot(kRemovalRetryMs, this, &FileStabilizeHandler::deferredFileRemoval);
    }
}

void FileStabilizeHandler::deferredFileRemoval()
{
    m_removalScheduled = false;
    for (auto it = m_removals.begin(); it != m_removals.end();) {
        QString const file = it.key();
        if (QFile::remove(file) || !QFileInfo::exists(file)) {
            m_producedFiles.remove(file);
            it = m_removals.erase(it);
        } else if (++it.value() >= kRemovalAttempts) {
            LOG(WARNING) << "Cannot delete the stabilized file " << file.toStdString() << " after " << kRemovalAttempts
                         << " attempts; it stays";
            it = m_removals.erase(it);
        } else {
            ++it;
        }
    }
    if (!m_removals.isEmpty()) {
        m_removalScheduled = true;
        QTimer::singleShot(kRemovalRetryMs, this, &FileStabilizeHandler::deferredFileRemoval);
    }
}

void FileStabilizeHandler::stopFileStabilizingProcess()
{
    if (!m_clip || !m_originalPath)
        return;
    Stabilization::FileStabilizeCancelRequest const request(m_originalPath);
    PubSub::Details::SinglePublisher<Stabilization::FileStabilizeCancelRequest>::publish(request);
}

void FileStabilizeHandler::cleanup()
{
    if (m_setupDialog) {
        QSignalBlocker const blocker(m_setupDialog.data());
        m_setupDialog->hide();
        m_setupDialog->close();
        // It deletes itself later: the next setup must not show it again meanwhile.
        m_setupDialog = nullptr;
    }
    stopPlayback();
    clearPlaybackBounds();
    m_originalPreview->close();
    m_stabilizedPreview->close();
    m_originalPreview->deactivate();
    m_stabilizedPreview->deactivate();
    resetParameters();
    if (isAlreadyStabilized() && m_stabilizedFile == *m_clip->stabilization->pathStabilized) {
        m_stabilizedFile = Types::String();
        m_producedBySetup = false;
    }
    m_clip = nullptr;
}
