#pragma once

#include "EditorCollection/Messages.h"
#include "Effect/AudioEqualizer.h"
#include "Effect/ChromaKey.h"
#include "Effect/MaskConceal.h"
#include "Effect/MaskHighlight.h"
#include "Import/Object.h"
#include "PubSub/Subscriber.h"
#include "Slideshow/DoneNotification.h"
#include "Stabilization/FileStabilizeRequest.h"
#include "State/NewProject.h"
#include "State/StateViews.h"
#include "Statistics/Controller.h"
#include "Statistics/Notifications.h"
#include "Timeline/AddRequests.h"
#include "Timeline/ChangeStabilizationRequest.h"
#include "Timeline/FileEngine.h"
#include "Timeline/PanZoomPresetSelectedNotification.h"
#include "Timeline/SplitRequest.h"

#include <Tracking/Tracker.h>
#include <Util/Scheduler.h>
#include <libApplication/ISettingsManagerObserver.h>

#include <QMap>
#include <QString>

#include <memory>
#include <string>

namespace Vorlix::App {
class ISettingsManager;
}
namespace Media {
class File;
}
namespace Slideshow {
class Object;
}
namespace Stabilization {
class Object;
}

namespace Statistics {

// The text after the last dot of the file's path; empty without a path.
QString fileExtension(Media::File const* file);

// Watches the language, update-check and start-dialog preferences; writes may come from any thread,
// which only posts to the deferred call.
class Controller::SettingsHelper : public Vorlix::App::ISettingsManagerObserver
{
public:
    explicit SettingsHelper(Controller* controller);
    ~SettingsHelper() override;

    void SettingChangedBool(const std::string& key, bool value, std::optional<bool> other) override;
    void SettingChangedInt(const std::string&, int, std::optional<int>) override { }
    void SettingChangedString(
        const std::string& key, const std::string& value, std::optional<std::string> other) override;
    void SettingChangedByteArray(
        const std::string&, const std::vector<unsigned char>&, std::optional<std::vector<unsigned char>>) override
    { }
    void SettingChangedInt64(const std::string&, long long, std::optional<long long>) override { }
    void SettingChangedDouble(const std::string&, double, std::optional<double>) override { }

    void maybeTrackSettings();

    QString language() const { return m_language; }
    bool updateChecking() const { return m_updateChecking; }
    bool showNewProject() const { return m_showNewProject; }
    bool sendStatistics() const { return m_sendStatistics; }

    static QString currentLanguage();

private:
    void read(QString& language, bool& updateChecking, bool& showNewProject) const;

    Controller* m_controller;
    Vorlix::Util::Scheduler<SettingsHelper> m_scheduler;
    std::shared_ptr<Vorlix::App::ISettingsManager> m_appSettings;
    std::shared_ptr<Vorlix::App::ISettingsManager> m_productSettings;
    QString m_language;
    bool m_updateChecking = true;
    bool m_showNewProject = true;
    bool m_sendStatistics = true;
};

// Owns the tracker and writes every event.
class Controller::TrackingHelper
    : public PubSub::Subscriber<EditorCollection::RegisterItemRequest<Import::Object>, ExportClickedNotification,
          WidgetInteractionNotification, SliderUsedNotification, CollectionItemAddedNotification,
          FileAddedInFilmMakerNotification, TutorialAchievedNotification, AudioEffectAppliedNotification,
          CollectionPromoButtonClicked, IntelMediaTemporaryDisabled, TransitionInspectorDone, ExportAdvancedApplied,
          AppliedNotification<Effect::AudioEqualizer::Preset>, AppliedNotification<Effect::ChromaKey>,
          AppliedNotification<Effect::MaskHighlight>, AppliedNotification<Effect::MaskConceal>>
{
public:
    explicit TrackingHelper(Controller* controller);
    ~TrackingHelper() override;

    bool hasTracker() const { return m_tracker != nullptr; }

    void settings();
    void projectOpened();
    void fileOpened(Media::File const* file);
    void fileFailed(Media::File const* file);
    void slideshowDone(Slideshow::Object const* slideshow);
    void newProjectDialogDone(State::NewProject const* outcome);
    void stabilizationStarted(Stabilization::Object const* settings);
    void stabilizationApplied();
    void panNzoomPresetApplied(Types::String const* preset);
    void fileFreezed();
    void splitRequested();
    void exportStarted();
    void exportFailed();
    void exportFinished();

    void notify(EditorCollection::RegisterItemRequest<Import::Object> const& request) override;
    void notify(ExportClickedNotification const& notification) override;
    void notify(WidgetInteractionNotification const& notification) override;
    void notify(SliderUsedNotification const& notification) override;
    void notify(CollectionItemAddedNotification const& notification) override;
    void notify(FileAddedInFilmMakerNotification const& notification) override;
    void notify(TutorialAchievedNotification const& notification) override;
    void notify(AudioEffectAppliedNotification const& notification) override;
    void notify(CollectionPromoButtonClicked const& notification) override;
    void notify(IntelMediaTemporaryDisabled const& notification) override;
    void notify(TransitionInspectorDone const& notification) override;
    void notify(ExportAdvancedApplied const& notification) override;
    void notify(AppliedNotification<Effect::AudioEqualizer::Preset> const& notification) override;
    void notify(AppliedNotification<Effect::ChromaKey> const& notification) override;
    void notify(AppliedNotification<Effect::MaskHighlight> const& notification) override;
    void notify(AppliedNotification<Effect::MaskConceal> const& notification) override;

    QMap<QString, Import::Object::Kind> const& importKinds() const { return m_importKinds; }

private:
    void delayedInit();
    void start();
    void send(std::string const& name, Vorlix::Tracking::Params params = {});

    Controller* m_controller;
    std::shared_ptr<Vorlix::Tracking::GeneralVorlixTracker> m_tracker;
    QMap<QString, Import::Object::Kind> m_importKinds;
};

class Controller::StateHelper : public State::LoadStateView<Timeline::Object>,
                                public State::ExportStateView<Timeline::Object>,
                                public PubSub::Subscriber<State::NewProjectDoneNotification>
{
public:
    explicit StateHelper(Controller* controller);
    ~StateHelper() override;

    // The first export state observed, or null.
    State::ExportState<Timeline::Object> const* exportState() const;
    State::LoadState<Timeline::Object> const* loadState() const;
    QString exportQuality() const;
    QString exportFraming() const;

    void notify(State::NewProjectDoneNotification const& notification) override;

protected:
    void loadStateRemoved(State::LoadState<Timeline::Object> const* state) override;

private:
    Controller* m_controller;
    State::LoadState<Timeline::Object> const* m_removing = nullptr;
};

class Controller::TimelineHelper
    : public State::ExportStateView<Timeline::Object>,
      public PubSub::Subscriber<Timeline::FreezeFrameRequest, Timeline::SplitRequest, Slideshow::DoneNotification,
          Timeline::UserFileAnalyzedNotification, Timeline::PanZoomPresetSelectedNotification>
{
public:
    explicit TimelineHelper(Controller* controller);
    ~TimelineHelper() override;

    void notify(Timeline::FreezeFrameRequest const& request) override;
    void notify(Timeline::SplitRequest const& request) override;
    void notify(Slideshow::DoneNotification const& notification) override;
    void notify(Timeline::UserFileAnalyzedNotification const& notification) override;
    void notify(Timeline::PanZoomPresetSelectedNotification const& notification) override;

protected:
    void exportStateChanged(State::ExportState<Timeline::Object> const* current,
        State::ExportState<Timeline::Object> const* previous) override;

private:
    Controller* m_controller;
};

class Controller::StabilizeHelper
    : public PubSub::Subscriber<Stabilization::FileStabilizeRequest, Timeline::ChangeStabilizationRequest>
{
public:
    explicit StabilizeHelper(Controller* controller);
    ~StabilizeHelper() override;

    void notify(Stabilization::FileStabilizeRequest const& request) override;
    void notify(Timeline::ChangeStabilizationRequest const& request) override;

private:
    Controller* m_controller;
};

} // namespace Statistics
