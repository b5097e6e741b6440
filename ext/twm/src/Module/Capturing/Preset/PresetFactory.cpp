#include "Module/Capturing/Preset/PresetFactory.h"

#include "Module/Capturing/Preset/IPresetContext.h"
#include "Module/Capturing/Preset/IPresetHandler.h"
#include "Module/Capturing/Preset/Preset.h"

#include <CaptureSettingsController/ICaptureSettingsController.h>
#include <libApplication/ISettingsManager.h>
#include <libApplication/SettingsWrapper.h>
#include <libTWCaptureSettings/CaptureVideoSettings.h>

#include <corebase/NotNull.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <list>

namespace Vorlix::TW::Module::Capturing {

namespace {

char const* const LAST_RECORD_KEY = "Capturing/Preset/LastRecordRect";

std::function<std::string()> translated(char const* text)
{
    return [text] { return QCoreApplication::translate("CapturePreset", text).toStdString(); };
}

bool sameCorners(QRect const& a, QRect const& b)
{
    return a.left() == b.left() && a.top() == b.top() && a.right() == b.right() && a.bottom() == b.bottom();
}

// The last recorded rectangle in the settings, and the presets that show it.
class LastRecordHelper
{
public:
    explicit LastRecordHelper(std::shared_ptr<App::ISettingsManager> const& settings)
        : m_rect(settings, LAST_RECORD_KEY, QRect())
    { }

    QRect GetRect() const { return m_rect.Get(); }

    void SetNewRect(QRect const& rect)
    {
        // An empty selection must not erase the rectangle of the last real recording.
        if (!rect.isValid() || sameCorners(m_rect.Get(), rect))
            return;
        m_rect.Set(rect);
        for (auto const& entry : m_displaying) {
            if (auto const preset = entry.lock())
                preset->NotifyPresetChanged();
        }
    }

    void AddDisplaying(std::shared_ptr<Preset> const& preset)
    {
        m_displaying.remove_if([](std::weak_ptr<Preset> const& entry) { return entry.expired(); });
        m_displaying.push_back(preset);
    }

private:
    App::SettingsWrapper<QRect> m_rect;
    std::list<std::weak_ptr<Preset>> m_displaying;
};

} // namespace

class PresetFactory::Impl
{
public:
    Impl(std::shared_ptr<IPresetHandler> const& handler, IPresetContext const* context)
        : handler(handler)
        , context(context)
        , lastRecord(std::make_shared<LastRecordHelper>(context->GetSettingsManager()))
    { }

    std::shared_ptr<Preset> CreateConfiguration(char const* id) const
    {
        auto preset = std::make_shared<Preset>(
            id, translated(QT_TRANSLATE_NOOP("CapturePreset", "Repeat last")), handler.get());
        preset->SetAct(Preset::Configure);
        preset->SetArea(Preset::Area {Preset::Area::UseRect, QRect()});
        std::weak_ptr<LastRecordHelper> const helper = lastRecord;
        preset->SetStaticRectGetter([helper] {
            auto const locked = helper.lock();
            return locked ? locked->GetRect() : QRect();
        });
        preset->SetIsAvailableChecker([helper] {
            auto const locked = helper.lock();
            return locked && locked->GetRect().isValid();
        });
        lastRecord->AddDisplaying(preset);
        return preset;
    }

    std::shared_ptr<Preset> CreateUserAreaCapture(char const* id, bool silent) const
    {
        auto preset = std::make_shared<Preset>(id, std::function<std::string()>(), handler.get());
        preset->SetAct(Preset::Capture);
        preset->SetArea(Preset::Area {Preset::Area::UseRect, QRect()});
        preset->SetSilent(silent);
        IPresetContext const* const services = context;
        preset->SetStaticRectGetter([services] {
            auto const video = services->GetCaptureSettingsController()->GetVideoSettings();
            return video ? video->GetUserCaptureSelectedArea() : QRect();
        });
        preset->SetCaptureSettingsGetter(
            [services] { return services->GetCaptureSettingsController()->GetCaptureSettings(); });
        std::weak_ptr<Preset> const self = preset;
        std::weak_ptr<LastRecordHelper> const helper = lastRecord;
        preset->SetOnActivateCallback([self, helper](bool started) {
            auto const locked = helper.lock();
            auto const owner = self.lock();
            if (started && locked && owner)
                locked->SetNewRect(owner->GetArea().rect);
        });
        return preset;
    }

    std::shared_ptr<Preset> CreateFastCapture(char const* id, char const* name, int flags) const
    {
        auto preset = std::make_shared<Preset>(id, translated(name), handler.get());
        preset->SetAct(Preset::Capture);
        preset->SetArea(Preset::Area {flags, QRect()});
        IPresetContext const* const services = context;
        preset->SetCaptureSettingsGetter([services] { return CreateFastCaptureSettings(*services); });
        return preset;
    }

    // The user's settings without microphones, camera, highlights, sounds or keystrokes.
    static Tarnwell::CaptureSettings CreateFastCaptureSettings(IPresetContext const& services)
    {
        Tarnwell::CaptureSettings settings = services.GetCaptureSettingsController()->GetCaptureSettings();
        settings.audio.sysEn = services.CanGrabSystemAudio();
        settings.audio.uids.clear();
        settings.webCamera.enabled = false;
        settings.effects.showCursor = true;
        settings.effects.highlightCursor = false;
        settings.effects.highlightClicks = false;
        settings.effects.useClickSounds = false;
        settings.effects.keystrokes = 0;
        return settings;
    }

    NotNull<std::shared_ptr<IPresetHandler>> handler;
    IPresetContext const* context;
    std::shared_ptr<LastRecordHelper> lastRecord;
};

PresetFactory::PresetFactory(std::shared_ptr<IPresetHandler> const& handler, IPresetContext const* context)
    : m_impl(std::make_unique<Impl>(handler, context))
{ }

PresetFactory::~PresetFactory() = default;

std::shared_ptr<PresetAction::IPreset> PresetFactory::CreateMainConfiguration() const
{
    return m_impl->CreateConfiguration("MainConfiguration");
}

std::shared_ptr<PresetAction::IPreset> PresetFactory::CreateRepeatLastConfiguration() const
{
    return m_impl->CreateConfiguration("RepeatLastConfiguration");
}

std::shared_ptr<PresetAction::IPreset> PresetFactory::CreateHiddenMainConfiguration() const
{
    auto preset = m_impl->CreateConfiguration("MainConfiguration");
    preset->SetHidden(true);
    return preset;
}

std::shared_ptr<PresetAction::IPreset> PresetFactory::CreateMainCapture() const
{
    return m_impl->CreateUserAreaCapture("MainCapture", false);
}

std::shared_ptr<PresetAction::IPreset> PresetFactory::CreateSilentCapture() const
{
    return m_impl->CreateUserAreaCapture("SilentCapture", true);
}

std::shared_ptr<PresetAction::IPreset> PresetFactory::CreateFullscreenCapture() const
{
    auto preset = m_impl->CreateFastCapture(
        "FullscreenCapture", QT_TRANSLATE_NOOP("CapturePreset", "Record fullscreen"), Preset::Area::UseRect);
    preset->SetStaticRectGetter([] {
        QScreen const* const screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry() : QRect();
    });
    return preset;
}

std::shared_ptr<PresetAction::IPreset> PresetFactory::CreateRegionCapture() const
{
    return m_impl->CreateFastCapture(
        "RegionCapture", QT_TRANSLATE_NOOP("CapturePreset", "Record region"), Preset::Area::SelectRegion);
}

void PresetFactory::SaveLastArea(QRect const& rect)
{
    m_impl->lastRecord->SetNewRect(rect);
}

} // namespace Vorlix::TW::Module::Capturing
