#include "libTWHotkey/GlobalHotkeyManager.h"

#include "X11KeyGrabber.h"

#include <libTWUserSettings/HotkeySettings.h>

#include <glog/logging.h>

#include <array>
#include <stdexcept>

namespace Vorlix::Tarnwell {

namespace {

enum Slot { StartStop, PauseResume, Screenshot, Overlays, SlotCount };

QKeySequence SequenceOf(const std::string& text)
{
    return QKeySequence::fromString(QString::fromUtf8(text.c_str()), QKeySequence::PortableText);
}

// A global hotkey is a single chord; of a longer sequence only the first one counts.
int CombinationOf(const QKeySequence& sequence)
{
    return sequence.isEmpty() ? 0 : sequence[0];
}

} // namespace

class GlobalHotkeyManager::Impl final : public IHotkeySettingsObserver
{
public:
    Impl(GlobalHotkeyManager* owner, std::shared_ptr<HotkeySettings> settings)
        : m_owner(owner)
        , m_settings(std::move(settings))
        , m_grabber([this](int combination) { OnPressed(combination); })
    {
        if (!m_settings)
            throw std::logic_error("NotNull can not initialized by null");
        m_entries[StartStop].id = QString::fromLatin1(TW::Hotkey::CAPTURE_START_STOP);
        m_entries[PauseResume].id = QString::fromLatin1(TW::Hotkey::CAPTURE_PAUSE_RESUME);
        m_entries[Screenshot].id = QString::fromLatin1(TW::Hotkey::TAKE_SCREENSHOT);
        m_entries[Overlays].id = QString::fromLatin1(TW::Hotkey::SHOW_HIDE_OVERLAYS);
        m_entries[StartStop].sequence = SequenceOf(m_settings->GetGlobalHotkeyStartStopCapture());
        m_entries[PauseResume].sequence = SequenceOf(m_settings->GetGlobalHotkeyPauseResumeCapture());
        m_entries[Screenshot].sequence = SequenceOf(m_settings->GetGlobalHotkeyTakeScreenshot());
        m_entries[Overlays].sequence = SequenceOf(m_settings->GetGlobalHotkeyShowHideOvelays());
        m_settings->RegisterEventHandler(this);
        GrabAll();
    }

    ~Impl() override
    {
        m_settings->UnregisterEventHandler(this);
        UngrabAll();
    }

    void OnGlobalHotkeyStartStopCaptureChanged(const std::string& value) override { Change(StartStop, value); }
    void OnGlobalHotkeyPauseResumeCaptureChanged(const std::string& value) override { Change(PauseResume, value); }
    void OnGlobalHotkeyTakeScreenshotChanged(const std::string& value) override { Change(Screenshot, value); }
    void OnGlobalHotkeyShowHideOverlaysChanged(const std::string& value) override { Change(Overlays, value); }
    void OnHotkeyForFastPresetChanged(const std::string&, const std::string&) override { }

    QList<QKeySequence> CheckCollision()
    {
        QList<QKeySequence> taken;
        for (auto& entry : m_entries) {
            const int combination = CombinationOf(entry.sequence);
            if (combination == 0 || entry.grabbed)
                continue;
            Detail::X11KeyGrabber::Outcome outcome;
            if (m_enabled) {
                // The other program may have let the key go since: then it is ours from now on.
                outcome = m_grabber.Grab(combination);
                entry.grabbed = outcome == Detail::X11KeyGrabber::Outcome::Grabbed;
            } else {
                outcome = m_grabber.Probe(combination);
            }
            const QKeySequence chord(combination);
            if (outcome == Detail::X11KeyGrabber::Outcome::Taken && !taken.contains(chord))
                taken.append(chord);
        }
        return taken;
    }

    QMap<QKeySequence, Collision> CheckCollision(const QMap<QString, QKeySequence>& proposed)
    {
        QMap<QKeySequence, Collision> result;
        QMap<int, int> holders;
        for (auto it = proposed.cbegin(); it != proposed.cend(); ++it) {
            if (const int combination = CombinationOf(it.value()))
                ++holders[combination];
        }
        for (const auto& entry : m_entries) {
            const int combination = CombinationOf(entry.sequence);
            if (combination != 0 && !proposed.contains(entry.id))
                ++holders[combination];
        }
        for (auto it = proposed.cbegin(); it != proposed.cend(); ++it) {
            const int combination = CombinationOf(it.value());
            if (combination == 0 || result.contains(it.value()))
                continue;
            if (holders.value(combination) > 1) {
                result.insert(it.value(), AppCollision);
                continue;
            }
            // Our own grab of the key answers as free: only another client makes it a clash.
            if (m_grabber.Probe(combination) == Detail::X11KeyGrabber::Outcome::Taken)
                result.insert(it.value(), SystemCollision);
        }
        return result;
    }

    void Disable()
    {
        m_enabled = false;
        UngrabAll();
    }

    void Enable()
    {
        m_enabled = true;
        GrabAll();
    }

    bool IsEnabled() const { return m_enabled; }

    QList<App::GlobalHotkey> Hotkeys() const
    {
        QList<App::GlobalHotkey> hotkeys;
        for (const auto& entry : m_entries)
            hotkeys.append(App::GlobalHotkey(entry.id, entry.sequence));
        return hotkeys;
    }

private:
    struct Entry
    {
        QString id;
        QKeySequence sequence;
        bool grabbed = false;
    };

    void Change(Slot slot, const std::string& value)
    {
        Entry& entry = m_entries[slot];
        Ungrab(entry);
        entry.sequence = SequenceOf(value);
        if (m_enabled)
            Grab(entry);
    }

    void Grab(Entry& entry)
    {
        const int combination = CombinationOf(entry.sequence);
        if (combination == 0 || entry.grabbed)
            return;
        const auto outcome = m_grabber.Grab(combination);
        entry.grabbed = outcome == Detail::X11KeyGrabber::Outcome::Grabbed;
        if (outcome == Detail::X11KeyGrabber::Outcome::Taken)
            LOG(WARNING) << "GlobalHotkeyManager: another program holds the hotkey "
                         << entry.sequence.toString(QKeySequence::PortableText).toStdString() << " of "
                         << entry.id.toStdString();
    }

    void Ungrab(Entry& entry)
    {
        if (!entry.grabbed)
            return;
        m_grabber.Ungrab(CombinationOf(entry.sequence));
        entry.grabbed = false;
    }

    void GrabAll()
    {
        for (auto& entry : m_entries)
            Grab(entry);
    }

    void UngrabAll()
    {
        for (auto& entry : m_entries)
            Ungrab(entry);
    }

    // Two hotkeys on one key: the first in id order answers.
    void OnPressed(int combination)
    {
        for (const auto& entry : m_entries) {
            if (entry.grabbed && CombinationOf(entry.sequence) == combination) {
                const App::GlobalHotkey hotkey(entry.id, entry.sequence);
                emit m_owner->HotkeyTriggered(hotkey);
                return;
            }
        }
    }

    GlobalHotkeyManager* m_owner;
    std::shared_ptr<HotkeySettings> m_settings;
    std::array<Entry, SlotCount> m_entries;
    bool m_enabled = true;
    // Last: its grabs go before the entries that name them.
    Detail::X11KeyGrabber m_grabber;
};

GlobalHotkeyManager::GlobalHotkeyManager(std::shared_ptr<HotkeySettings> settings, QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<App::GlobalHotkey>();
    d = std::make_unique<Impl>(this, std::move(settings));
}

GlobalHotkeyManager::~GlobalHotkeyManager() = default;

QList<QKeySequence> GlobalHotkeyManager::CheckCollision() const
{
    return d->CheckCollision();
}

QMap<QKeySequence, GlobalHotkeyManager::Collision> GlobalHotkeyManager::CheckCollision(
    const QMap<QString, QKeySequence>& proposed) const
{
    return d->CheckCollision(proposed);
}

void GlobalHotkeyManager::DisableHotkeys()
{
    d->Disable();
}

void GlobalHotkeyManager::EnableHotkeys()
{
    d->Enable();
}

bool GlobalHotkeyManager::AreHotkeysEnabled() const
{
    return d->IsEnabled();
}

QList<App::GlobalHotkey> GlobalHotkeyManager::GetHotkeys() const
{
    return d->Hotkeys();
}

} // namespace Vorlix::Tarnwell
