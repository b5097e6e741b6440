#pragma once

#include "Composition/CompositionView.h"
#include "Composition/Range.h"
#include "Composition/RangeView.h"
#include "Composition/View.h"
#include "CompositionProvider.h"
#include "Device/Output.h"
#include "Media/FileTarget.h"
#include "Playback/View.h"
#include "Preview/Object.h"
#include "Preview/View.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Report/Reporter.h"
#include "Stabilization/FileStabilizeRequest.h"
#include "Stabilization/Object.h"
#include "Timeline/ChangeStabilizationRequest.h"
#include "Timeline/ClipStabilizeRequest.h"
#include "Types/String.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class ExclusiveClient;
class PlayerControlPanel;
class QWidget;
class SceneHelper;
class StabilizationSetupDialog;

namespace Timeline {
class ClipTiming;
}

// Stabilizes one timeline clip at a time: opens the setup dialog for it, shows the original or the stabilized
// picture in the main player, runs the stabilization of the clip's source range in the background behind a
// progress dialog and, on save, switches the clip to the stabilized file. It also decides which stabilized
// files go: those produced but not applied when the setup closes, and at exit those no saved project uses.
class FileStabilizeHandler
    : public QObject,
      public Playback::View,
      public Composition::CompositionView,
      public Composition::RangeView,
      public PubSub::Subscriber<Timeline::ClipStabilizeRequest, Stabilization::FileStabilizeNotification>,
      public PubSub::Publisher<Stabilization::FileStabilizeRequest, Stabilization::FileStabilizeCancelRequest,
          Timeline::ChangeStabilizationRequest>
{
    Q_OBJECT
public:
    enum ApplyMode : int {
        Inactive = 0, // no setup ever opened: a save only cancels
        Ready = 1, // a setup is open and no run is pending
        Preview = 2, // a run from the start button: its result is shown, not applied
        Save = 3, // a run from the save button: its result is applied when it arrives
    };

    class PreviewProvider;
    class ProgressHelper;

    // How often and how many times a stabilized file that cannot be deleted is tried again.
    static constexpr int kRemovalRetryMs = 100;
    static constexpr int kRemovalAttempts = 50;

    explicit FileStabilizeHandler(QWidget* parent);
    ~FileStabilizeHandler() override;

    void setPlayback(Playback::Object const* playback);
    void setPlayerControlPanel(PlayerControlPanel* panel) { m_panel = panel; }
    void setSceneHelper(SceneHelper* helper);
    void setVideoDevice(Device::Output<Media::Video> const* output);
    void retranslate();
    // The stabilized files of the project saved at projectPath: they are the project's, not temporary.
    void keepFiles(QSet<QString> const& files, QString const& projectPath);

    void notify(Timeline::ClipStabilizeRequest const& request) override;
    void notify(Stabilization::FileStabilizeNotification const& notification) override;

    StabilizationSetupDialog* setupDialog() const;
    Timeline::Clip const* currentClip() const { return m_clip; }
    ApplyMode applyMode() const { return m_applyMode; }
    QString stabilizedFile() const { return m_stabilizedFile; }
    QSet<QString> producedFiles() const { return m_producedFiles; }
    bool showsProgress() const { return m_progress != nullptr; }
    PreviewProvider const* originalPreview() const { return m_originalPreview; }
    PreviewProvider const* stabilizedPreview() const { return m_stabilizedPreview; }
    CompositionProvider const* promptComposition() const { return m_promptComposition; }
    Composition::Range const* playbackBounds() const { return &m_bounds; }
    QMap<QString, int> pendingRemovals() const { return m_removals; }

signals:
    void previewModeChanged(bool stabilized);

public slots:
    void processStabilizing(int progress);
    void stopFileStabilizingProcess();
    void createSetupDialog();
    void stabilizationStartRequested();
    void stabilizationSaveRequested();
    void stabilizationCancelRequested();
    void showFilePreview(bool stabilized);
    void deferredFileRemoval();

private:
    Timeline::ClipTiming const* clipTiming() const;
    bool isAlreadyStabilized() const;
    // Source duration of the clip over that of its timing: its speed.
    double sourceScale() const;
    // Where the clip's range starts in its source, measured from the end for a reversed clip.
    long long sourceStart() const;
    // Whether `file` is the clip's own stabilized file and the clip shows only a part of it.
    bool coversPartOf(QString const& file, long long start) const;
    Composition::Range const* createPlaybackBounds(bool stabilized, QString const& file);
    long long durationForStabFile(QString const& file) const;
    // The media track of the clip's sound (the clip linked to it on the video sound track), or -1.
    int linkedAudioTrack() const;

    void startStabilization(ApplyMode mode);
    void showStabilizePrompt();
    void cleanup();
    void stopPlayback();
    void clearPlaybackBounds();
    void setPlaybackBounds(Composition::Range const* bounds);
    void listenTo(Types::String const* path);
    void stopListening();
    void deleteProgressLater();
    void resetParameters();

    QPointer<ProgressHelper> m_progress;
    QPointer<StabilizationSetupDialog> m_setupDialog;
    Device::Output<Media::Video> const* m_output = nullptr;
    QWidget* m_parentWidget = nullptr;
    Playback::Object const* m_playback = nullptr;
    Timeline::Clip const* m_clip = nullptr;
    Types::String const* m_originalPath = nullptr;
    Stabilization::Object m_parameters;
    QSet<QString> m_producedFiles;
    QMap<QString, QSet<QString>> m_keptFiles;
    Types::String m_stabilizedFile;
    // Whether the open setup's stabilized file came from a run of this setup with a new output.
    bool m_producedBySetup = false;
    // The settings the stabilized file was made with.
    Stabilization::Object m_madeWith;
    Types::String const* m_listening = nullptr;
    PlayerControlPanel* m_panel = nullptr;
    ApplyMode m_applyMode = Inactive;
    Composition::Range m_bounds;
    PreviewProvider* m_originalPreview = nullptr;
    PreviewProvider* m_stabilizedPreview = nullptr;
    CompositionProvider* m_promptComposition = nullptr;
    QPointer<SceneHelper> m_sceneHelper;
    QPointer<ExclusiveClient> m_sceneClient;
    bool m_inProgress = false;
    // Files whose deletion failed, with the retries so far.
    QMap<QString, int> m_removals;
    bool m_removalScheduled = false;
};

// One preview of a file in the main player: the preview controller builds the composition of the file target's
// tracks, which the provider lends to the player while it is active.
class FileStabilizeHandler::PreviewProvider : public CompositionProvider,
                                              public Preview::View<Media::FileTarget>,
                                              public Composition::View
{
    Q_OBJECT
public:
    explicit PreviewProvider(QObject* parent);
    ~PreviewProvider() override;

    // Shows the file's tracks; the same path text and tracks again change nothing.
    void open(Types::String const* path, long long duration, int videoTrack, int audioTrack);
    void close();
    // Moves the play position of the composition now, or once the file's length is known.
    void seek(long long position);
    Types::String const* file() const { return m_target.path; }
    Preview::Object<Media::FileTarget> const* preview() const { return &m_record; }

protected:
    using Preview::View<Media::FileTarget>::previewChanged;
    void previewChanged(Preview::Object<Media::FileTarget> const* record) override;
    using Composition::View::rangeChanged;
    void rangeChanged(Composition::Object const* composition) override;

private:
    void applySeek();

    Preview::Object<Media::FileTarget> m_record;
    Media::FileTarget m_target;
    QString m_openedText;
    long long m_pendingSeek = -1;
};

// The progress dialog of a run; its cancel button stops the run.
class FileStabilizeHandler::ProgressHelper : public QObject, public Report::Reporter
{
    Q_OBJECT
public:
    explicit ProgressHelper(FileStabilizeHandler& handler);
    ~ProgressHelper() override;

    void setPassed(int passed);

protected:
    void canceled(Report::Progress const* progress) override;

private:
    FileStabilizeHandler& m_handler;
    Report::Progress m_record;
    Types::String m_title;
    Types::String m_label;
    Types::String m_cancel;
};
