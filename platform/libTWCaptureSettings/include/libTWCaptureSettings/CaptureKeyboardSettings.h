#pragma once

#include <libTWCaptureSettings/SettingsTypes.h>
#include <libTWCaptureSettings/SettingsValue.h>

#include <corebase/EventHandlerList.h>

#include <QObject>

#include <memory>
#include <string>

namespace Vorlix::App {
class ISettingsManager;
}

namespace Vorlix::Tarnwell {

class ICaptureKeyboardSettingsObserver
{
public:
    virtual ~ICaptureKeyboardSettingsObserver() = default;
    virtual void OnRecordKeystrokeTypeChanged(TypeRecordKeystrokes value) = 0;
};

// Keystroke caption settings. Kept in the settings manager when one is given (in memory only
// otherwise); observers and the signal hear of real changes only, on the thread that made them.
class CaptureKeyboardSettings : public QObject, public Core::EventPublisher<ICaptureKeyboardSettingsObserver>
{
    Q_OBJECT
public:
    explicit CaptureKeyboardSettings(std::shared_ptr<App::ISettingsManager> manager = nullptr);
    ~CaptureKeyboardSettings() override;

    TypeRecordKeystrokes GetTypeRecordKeystrokes() const { return m_typeRecordKeystrokes.Get(); }
    void SetTypeRecordKeystrokes(TypeRecordKeystrokes value)
    {
        if (m_typeRecordKeystrokes.Set(m_manager.get(), value, m_eventHandlers,
                &ICaptureKeyboardSettingsObserver::OnRecordKeystrokeTypeChanged))
            emit TypeRecordKeystrokesChanged(value);
    }

signals:
    void TypeRecordKeystrokesChanged(Vorlix::Tarnwell::TypeRecordKeystrokes value);

private:
    std::shared_ptr<App::ISettingsManager> m_manager;
    Detail::Persisted<TypeRecordKeystrokes> m_typeRecordKeystrokes {Keys::Keyboard::RecordKeystrokes, TypeRecordKeystrokes::None};
};

} // namespace Vorlix::Tarnwell
