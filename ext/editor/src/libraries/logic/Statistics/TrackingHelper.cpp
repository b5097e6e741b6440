#include "Statistics/Helpers.h"

#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Media/File.h"
#include "Media/Video.h"
#include "Slideshow/Object.h"
#include "Slideshow/Slide.h"
#include "Stabilization/Object.h"
#include "State/ExportState.h"
#include "State/LoadState.h"
#include "Statistics/Fillers.h"
#include "Statistics/Values.h"

#include <formatconf/LayoutRecord.h>
#include <libApplication/Application.h>
#include <libApplication/ICustomizationManager.h>

#include <QCryptographicHash>
#include <QFileInfo>

#include <algorithm>

namespace Statistics {

using Vorlix::Tracking::GeneralVorlixTracker;
using Vorlix::Tracking::Params;

QString fileExtension(Media::File const* file)
{
    if (!file || !file->path)
        return QString();
    return QFileInfo(*file->path).suffix();
}

namespace {

constexpr long long kMegabyte = 1048576;

} // namespace

Controller::TrackingHelper::TrackingHelper(Controller* controller)
    : PubSub::Agent("Statistics::Controller")
    , m_controller(controller)
{
    subscribe(globalObject());
    subscribeAll(typeid(Import::Object).name());
    delayedInit();
}

Controller::TrackingHelper::~TrackingHelper()
{
    if (!m_tracker)
        return;
    send(GeneralVorlixTracker::APP_EXIT);
    m_tracker->Stop();
    m_tracker.reset();
}

void Controller::TrackingHelper::delayedInit()
{
    if (!m_controller->settingsHelper() || !m_controller->settingsHelper()->sendStatistics())
        return;
    auto applicationTracker = Vorlix::Tracking::ApplicationTrackerFactory::GetApplicationTracker();
    if (!applicationTracker)
        return;
    m_tracker = std::make_shared<GeneralVorlixTracker>(applicationTracker);
    Vorlix::Tracking::ApplicationTrackerFactory::AddWrapper(m_tracker);

    auto language = std::make_shared<Vorlix::Tracking::Fillers::AppLanguageFiller>(&SettingsHelper::currentLanguage);
    auto country = std::make_shared<Vorlix::Tracking::Fillers::CountryNameFiller>();
    auto accelerators = std::make_shared<Vorlix::Tracking::Fillers::AcceleratorsPropertiesFiller>();
    auto workStation = std::make_shared<Vorlix::Tracking::Fillers::WorkStationFeaturesFiller>();
    m_tracker->RegisterFiller(GeneralVorlixTracker::APP_FIRST_START, language);
    m_tracker->RegisterFiller(GeneralVorlixTracker::APP_FIRST_START, workStation);
    m_tracker->RegisterFiller(GeneralVorlixTracker::APP_FIRST_START, accelerators);
    m_tracker->RegisterFiller(GeneralVorlixTracker::APP_FIRST_START, country);
    m_tracker->RegisterFiller(GeneralVorlixTracker::APP_EVERY_START, language);
    m_tracker->RegisterFiller(GeneralVorlixTracker::APP_EVERY_START, accelerators);
    m_tracker->RegisterFiller(GeneralVorlixTracker::APP_EXIT, language);
    m_tracker->RegisterFiller(GeneralVorlixTracker::APP_FAILED, accelerators);
    m_tracker->RegisterFiller(GeneralVorlixTracker::APP_FAILED, workStation);
    m_tracker->RegisterFiller(GeneralVorlixTracker::APP_FAILED, language);

    std::string parameter;
    std::array<unsigned char, 16> key {};
    std::string text;
    if (const auto customization = Vorlix::App::Application::GetCustomizationManager()) {
        parameter = customization->GetTrackerInitializerString();
        const QByteArray hash = QCryptographicHash::hash(
            QByteArray::fromStdString(customization->GetApplicationId()), QCryptographicHash::Md5);
        std::copy_n(hash.constData(), std::min<int>(hash.size(), 16), key.begin());
        text = customization->GetProductNameVersioned();
    }
    m_tracker->Start(parameter, key, text);
    start();
}

void Controller::TrackingHelper::start()
{
    if (!m_tracker)
        return;
    for (std::string const& id : Vorlix::App::Application::GetCrashedSessions()) {
        send(GeneralVorlixTracker::APP_FAILED,
            {{GeneralVorlixTracker::SID, id}, {"EXCEPTION_TYPE", ""}, {"EXCEPTION_MESSAGE", ""},
                {"EXCEPTION_STACKTRACE", ""}});
    }
    m_tracker->SetSession({{GeneralVorlixTracker::SID, Vorlix::App::Application::SessionId()}});
    const auto* app = Vorlix::App::Application::instance();
    const int launchType = app ? app->GetLaunchType() : 0;
    send(launchType == 1 ? GeneralVorlixTracker::APP_FIRST_START : GeneralVorlixTracker::APP_EVERY_START);
}

void Controller::TrackingHelper::send(std::string const& name, Params params)
{
    if (m_tracker)
        m_tracker->SendEvent(name, std::move(params));
}

void Controller::TrackingHelper::settings()
{
    if (!m_tracker)
        return;
    SettingsHelper const* helper = m_controller->settingsHelper();
    send("PREF_CHANGED",
        {{"APP_LANGUAGE", S<QString>::text(helper->language())}, {"UPDATE_CHECKING", yesNo(helper->updateChecking())},
            {"SHOW_NEW_PROJECT", yesNo(helper->showNewProject())}});
}

void Controller::TrackingHelper::projectOpened()
{
    if (!m_tracker)
        return;
    State::LoadState<Timeline::Object> const* state
        = m_controller->stateHelper() ? m_controller->stateHelper()->loadState() : nullptr;
    if (!state)
        return;
    send("PROJECT_OPENED",
        {{"SUCCESS", yesNo(state->isFinished && !state->isAborted && !state->isFailed)},
            {"LOST_FILES", yesNo(!state->invalidPath2updatedPath.empty())}, {"ERROR_REASON", ""}});
}

void Controller::TrackingHelper::fileOpened(Media::File const* file)
{
    if (!m_tracker || !file)
        return;
    Composition::Object const* composition = file->composition;
    const long long end = composition && composition->range ? composition->range->to : 0;
    Media::Video const* video = composition ? composition->video : nullptr;
    send("FILE_OPENED",
        {{"INPUT_FORMAT", file->format},
            {"INPUT_VIDEO_CODEC",
                file->videoTracks.empty() || !file->videoTracks.front() ? std::string()
                                                                        : file->videoTracks.front()->codecId},
            {"INPUT_AUDIO_CODEC",
                file->audioTracks.empty() || !file->audioTracks.front() ? std::string()
                                                                        : file->audioTracks.front()->codecId},
            {"INPUT_VIDEO_TRACK_COUNT", S<long long>::text((long long)file->videoTracks.size())},
            {"INPUT_AUDIO_TRACK_COUNT", S<long long>::text((long long)file->audioTracks.size())},
            {"FILE_EXTENSION", S<QString>::text(fileExtension(file))}, {"DURATION", S<long long>::text(end / 1000)},
            {"SIZE", S<long long>::text(file->size / kMegabyte)},
            {"FILE_WIDTH_HEIGHT", video ? sizeText(video->width, video->height) : sizeText(0, 0)}});
}

void Controller::TrackingHelper::fileFailed(Media::File const* file)
{
    if (!m_tracker || !file)
        return;
    send("FILE_FAILED", {{"FILE_EXTENSION", S<QString>::text(fileExtension(file))}, {"REASON", ""}});
}

void Controller::TrackingHelper::slideshowDone(Slideshow::Object const* slideshow)
{
    if (!m_tracker || !slideshow)
        return;
    static char const* const styles[] = {"NoTransitions", "Crossfades", "Random", "Simple", "Geometric", "Artistic"};
    const bool rotated = std::any_of(slideshow->slides.begin(), slideshow->slides.end(),
        [](Slideshow::Slide const* slide) { return slide && slide->angle != 0; });
    send("SLIDESHOW_DONE",
        {{"PHOTO_COUNT", S<long long>::text((long long)slideshow->slides.size())}, {"ROTATE", yesNo(rotated)},
            {"TRANSITION_STYLE", choice(int(slideshow->transitionPack), styles)},
            {"AUDIO_COUNT", S<long long>::text((long long)slideshow->audios.size())},
            {"BEAT_DETECTION", S<bool>::text(!slideshow->audios.empty() && slideshow->adjustSlidesToBeats)}});
}

void Controller::TrackingHelper::newProjectDialogDone(State::NewProject const* outcome)
{
    if (!m_tracker || !outcome || !outcome->isDialogShown)
        return;
    send(outcome->isEasyMode ? "NEW_PROJECT_EASY_MODE" : "NEW_PROJECT_ADVANCED_MODE");
}

void Controller::TrackingHelper::stabilizationStarted(Stabilization::Object const* settings)
{
    if (!m_tracker || !settings)
        return;
    static char const* const zooms[] = {"Disabled", "Static", "Adaptive"};
    send("STABILIZATION_STARTED",
        {{"PARAM_ACCURACY", S<int>::text(settings->accuracy)}, {"PARAM_SHAKINESS", S<int>::text(settings->shakiness)},
            {"PARAM_STEPSIZE", S<int>::text(settings->stepsize)},
            {"PARAM_SMOOTHING", S<int>::text(settings->smoothing)},
            {"PARAM_OPTZOOM", choice(int(settings->optzoom), zooms)}});
}

void Controller::TrackingHelper::stabilizationApplied()
{
    send("STABILIZATION_APPLIED");
}

void Controller::TrackingHelper::panNzoomPresetApplied(Types::String const* preset)
{
    if (!m_tracker)
        return;
    send("PAN_AND_ZOOM_ADDED", {{"PRESET_ID", preset ? S<Types::String>::text(*preset) : std::string()}});
}

void Controller::TrackingHelper::fileFreezed()
{
    send("FREEZEFRAME_CLICKED");
}

void Controller::TrackingHelper::splitRequested()
{
    send("SPLIT_CLICKED");
}

namespace {

Params exportIdentity(State::ExportState<Timeline::Object> const& state)
{
    return {{"PRESET_ID", state.presetId}, {"OUTPUT_VIDEO_CODEC", state.videoCodecId},
        {"OUTPUT_AUDIO_CODEC", state.audioCodecId}, {"OUTPUT_FORMAT", state.formatId}};
}

} // namespace

void Controller::TrackingHelper::exportStarted()
{
    StateHelper const* helper = m_controller->stateHelper();
    State::ExportState<Timeline::Object> const* state = helper ? helper->exportState() : nullptr;
    if (!m_tracker || !state)
        return;
    Params params = exportIdentity(*state);
    params["WIDTH_HEIGHT"] = sizeText(state->outputVideo.width, state->outputVideo.height);
    params["ESTIMATED_SIZE"] = S<long long>::text(state->estimatedSize / kMegabyte);
    params["QUALITY"] = helper->exportQuality().toStdString();
    params["FRAMING"] = helper->exportFraming().toStdString();
    send("EXPORT_STARTED", std::move(params));
}

void Controller::TrackingHelper::exportFailed()
{
    StateHelper const* helper = m_controller->stateHelper();
    State::ExportState<Timeline::Object> const* state = helper ? helper->exportState() : nullptr;
    if (!m_tracker || !state)
        return;
    Params params = exportIdentity(*state);
    params["REASON"] = state->errorMessage;
    send("EXPORT_FAILED", std::move(params));
}

void Controller::TrackingHelper::exportFinished()
{
    StateHelper const* helper = m_controller->stateHelper();
    State::ExportState<Timeline::Object> const* state = helper ? helper->exportState() : nullptr;
    if (!m_tracker || !state)
        return;
    send("EXPORT_FINISHED",
        {{"ABORTED", yesNo(state->isAborted)}, {"EXPORT_TIME", S<long long>::text(state->elapsedTime)}});
}

void Controller::TrackingHelper::notify(EditorCollection::RegisterItemRequest<Import::Object> const& request)
{
    // Kept with or without a tracker: the export summary reads it.
    if (Import::Object const* item = request.object)
        m_importKinds.insert(QString::fromStdString(item->location), item->kind);
}

void Controller::TrackingHelper::notify(WidgetInteractionNotification const& notification)
{
    send(notification.name);
}

void Controller::TrackingHelper::notify(SliderUsedNotification const& notification)
{
    send(notification.name);
}

void Controller::TrackingHelper::notify(CollectionItemAddedNotification const& notification)
{
    if (!m_tracker)
        return;
    static char const* const words[]
        = {"FILTER", "TITLE", "CALLOUT", "STICKER", "TRANSITION", "SOUND", "MUSIC", "VIDEO", "BACKGROUND"};
    static char const* const methods[] = {"drag_and_drop", "context_menu", "player_drag_and_drop"};
    const std::string word = choice(int(notification.type), words);
    send(word + "_ADDED",
        {{word + "_NAME", notification.name}, {"ADDING_METHOD", choice(int(notification.method), methods)}});
}

void Controller::TrackingHelper::notify(FileAddedInFilmMakerNotification const& notification)
{
    if (!m_tracker)
        return;
    switch (notification.addingMethod) {
    case FilmMakerMusicWindow:
        send("WU_MUSIC_WINDOW_CLICKED");
        break;
    case FilmMakerSample:
        send("WU_SAMPLE_MUSIC_ADDED",
            {{"CATEGORY_NAME", S<QString>::text(notification.categoryName)},
                {"MUSIC_NAME", S<QString>::text(notification.musicName)}});
        break;
    case FilmMakerDragAndDrop:
        if (notification.fileType == MusicFile)
            send("WU_MUSIC_DRAG_AND_DROP_ADDED_CLICKED");
        else if (notification.fileType == OtherFile)
            send("WU_FILES_DRAG_AND_DROP_ADDED_CLICKED");
        break;
    }
}

void Controller::TrackingHelper::notify(TutorialAchievedNotification const& notification)
{
    if (!m_tracker)
        return;
    static char const* const triggers[] = {"close_button", "esc", "empty_place"};
    send("TUTORIAL_CLOSED",
        {{"NAME", notification.name}, {"DURATION", S<int>::text(notification.duration)},
            {"TRIGGER", choice(int(notification.trigger), triggers)}});
}

void Controller::TrackingHelper::notify(AudioEffectAppliedNotification const& notification)
{
    if (m_tracker)
        send("AUDIO_EFFECTS_APPLIED", {{"PRESET_ID", notification.name}});
}

void Controller::TrackingHelper::notify(CollectionPromoButtonClicked const& notification)
{
    send(notification.key + "_CLICKED");
}

void Controller::TrackingHelper::notify(IntelMediaTemporaryDisabled const&)
{
    send("IM_TEMPORARY_DISABLED");
}

void Controller::TrackingHelper::notify(TransitionInspectorDone const& notification)
{
    if (!m_tracker)
        return;
    static char const* const fills[] = {"trimmed", "freeze_frame", "slow_motion"};
    send("TRANSITION_SETTINGS_APPLIED",
        {{"TRANSITION_DURATION", S<double>::text(double(notification.duration) * 0.001)},
            {"DURATION_ALLCLIPS", yesNo(notification.applyToAll)},
            {"FILL_TYPE", choice(int(notification.strategy), fills)}});
}

void Controller::TrackingHelper::notify(ExportAdvancedApplied const& notification)
{
    if (!m_tracker)
        return;
    Params params {{"VIDEO_CODEC", notification.videoCodec}, {"AUDIO_CODEC", notification.audioCodec}};
    if (Media::Video const* video = notification.video) {
        params["RESOLUTION"] = sizeText(video->width, video->height);
        params["FRAME_RATE"] = S<double>::text(double(video->frameRateN) / double(video->frameRateD));
    }
    if (Media::Audio const* audio = notification.audio) {
        params["AUDIO_SAMPLERATE"] = S<int>::text(audio->sampleRate);
        params["AUDIO_CHANNELS"]
            = S<char const*>::text(Vorlix::Conf::LayoutRecord::Find(int(audio->channelLayout)).name);
    }
    send("EXPORT_ADVANCED_APPLIED", std::move(params));
}

void Controller::TrackingHelper::notify(AppliedNotification<Effect::AudioEqualizer::Preset> const& notification)
{
    if (!m_tracker)
        return;
    static char const* const presets[] = {"Custom", "Flat", "VoiceEnhance", "MusicEnhance", "Loudness", "HumReduction",
        "BassBoost", "BassReduce", "TrebleBoost", "TrebleReduce", "Acoustic", "Classical", "Dance", "Deep",
        "Electronic", "Hip-hop", "Jazz", "Latin", "Lounge", "Piano", "Pop", "RNB", "Rock", "SmallSpeakers"};
    send("EQUALIZER_APPLIED", {{"PRESET_ID", choice(int(notification.effect), presets)}});
}

void Controller::TrackingHelper::notify(AppliedNotification<Effect::ChromaKey> const& notification)
{
    if (!m_tracker)
        return;
    Effect::ChromaKey const& key = notification.effect;
    send("CHROMAKEY_APPLIED",
        {{"PARAM_TOLERANCE", S<int>::text(key.hueTolerance)}, {"PARAM_NOISE", S<int>::text(key.noiseLevel)},
            {"PARAM_EDGES", S<int>::text(key.harshness)}, {"PARAM_OPACITY", S<int>::text(key.transparency)}});
}

namespace {

char const* const kMaskShapes[] = {"rectangle", "circle"};

} // namespace

// A mask without key frames keeps every entry; what only a frame could tell stays empty.
void Controller::TrackingHelper::notify(AppliedNotification<Effect::MaskHighlight> const& notification)
{
    if (!m_tracker)
        return;
    static char const* const modes[] = {"fade", "blur"};
    Effect::MaskHighlight const& mask = notification.effect;
    Effect::FrameHighlight const* last = mask.frames.empty() ? nullptr : &mask.frames.back();
    send("HIGHLIGHT_APPLIED",
        {{"PARAM_MASK", last ? choice(int(last->shape), kMaskShapes) : std::string()},
            {"PARAM_MODE", choice(int(mask.method), modes)}, {"PARAM_OPACITY", S<double>::text(mask.opacity)},
            {"PARAM_SMOOTH_BORDER", S<double>::text(mask.smoothness)},
            {"PARAM_OUTLINE", last ? yesNo(last->outline) : std::string()}});
}

void Controller::TrackingHelper::notify(AppliedNotification<Effect::MaskConceal> const& notification)
{
    if (!m_tracker)
        return;
    static char const* const modes[] = {"fade", "blur", "pixelation"};
    Effect::MaskConceal const& mask = notification.effect;
    Effect::FrameConceal const* last = mask.frames.empty() ? nullptr : &mask.frames.back();
    send("CONCEAL_APPLIED",
        {{"PARAM_MASK", last ? choice(int(last->shape), kMaskShapes) : std::string()},
            {"PARAM_MODE", last ? choice(int(last->method), modes) : std::string()},
            {"PARAM_OPACITY", last ? S<double>::text(last->opacity) : std::string()},
            {"PARAM_SMOOTH_BORDER", last ? S<double>::text(last->smoothness) : std::string()},
            {"PARAM_PIXELATION_PERCENT", S<double>::text(mask.pixelSize)},
            {"PARAM_OUTLINE", last ? yesNo(last->outline) : std::string()}});
}

} // namespace Statistics
