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

class ICaptureCursorSettingsObserver
{
public:
    virtual ~ICaptureCursorSettingsObserver() = default;
    virtual void OnCursorEnabledChanged(bool value) = 0;
    virtual void OnCursorHighlightEnabledChanged(bool value) = 0;
    virtual void OnCursorHighlightColorChanged(const QColor& value) = 0;
    virtual void OnCursorHighlightSizeChanged(int value) = 0;
    virtual void OnClicksHighlightEnabledChanged(bool value) = 0;
    virtual void OnLeftClicksHighlightColorChanged(const QColor& value) = 0;
    virtual void OnRightClicksHighlightColorChanged(const QColor& value) = 0;
    virtual void OnUseClickSoundsChanged(bool value) = 0;
    virtual void OnCustomClickDownSoundChanged(const QString& value) = 0;
    virtual void OnCustomClickDownSoundListChanged(const QStringList& value) = 0;
    virtual void OnVolumeClickChanged(double value) = 0;
};

// Cursor, highlight, click ring and click-sound settings. Kept in the settings manager when one is given (in memory only
// otherwise); observers and the signals hear of real changes only, on the thread that made them.
class CaptureCursorSettings : public QObject, public Core::EventPublisher<ICaptureCursorSettingsObserver>
{
    Q_OBJECT
public:
    explicit CaptureCursorSettings(std::shared_ptr<App::ISettingsManager> manager = nullptr);
    ~CaptureCursorSettings() override;

    bool IsCursorEnabled() const { return m_cursorEnabled.Get(); }
    void SetCursorEnabled(bool value)
    {
        if (m_cursorEnabled.Set(
                m_manager.get(), value, m_eventHandlers, &ICaptureCursorSettingsObserver::OnCursorEnabledChanged))
            emit CursorEnabledChanged(value);
    }
    bool IsCursorHighlightEnabled() const { return m_cursorHighlightEnabled.Get(); }
    void SetCursorHighlightEnabled(bool value)
    {
        if (m_cursorHighlightEnabled.Set(m_manager.get(), value, m_eventHandlers,
                &ICaptureCursorSettingsObserver::OnCursorHighlightEnabledChanged))
            emit CursorHighlightEnabledChanged(value);
    }
    QColor GetCursorHighlightColor() const { return m_cursorHighlightColor.Get(); }
    void SetCursorHighlightColor(const QColor& value)
    {
        m_cursorHighlightColor.Set(
            m_manager.get(), value, m_eventHandlers, &ICaptureCursorSettingsObserver::OnCursorHighlightColorChanged);
    }
    int GetCursorHighlightSize() const { return m_cursorHighlightSize.Get(); }
    void SetCursorHighlightSize(int value)
    {
        m_cursorHighlightSize.Set(
            m_manager.get(), value, m_eventHandlers, &ICaptureCursorSettingsObserver::OnCursorHighlightSizeChanged);
    }
    bool IsClicksHighlightEnabled() const { return m_clicksHighlightEnabled.Get(); }
    void SetClicksHighlightEnabled(bool value)
    {
        if (m_clicksHighlightEnabled.Set(m_manager.get(), value, m_eventHandlers,
                &ICaptureCursorSettingsObserver::OnClicksHighlightEnabledChanged))
            emit ClicksHighlightEnabledChanged(value);
    }
    QColor GetLeftClicksHighlightColor() const { return m_leftClicksHighlightColor.Get(); }
    void SetLeftClicksHighlightColor(const QColor& value)
    {
        m_leftClicksHighlightColor.Set(m_manager.get(), value, m_eventHandlers,
            &ICaptureCursorSettingsObserver::OnLeftClicksHighlightColorChanged);
    }
    QColor GetRightClicksHighlightColor() const { return m_rightClicksHighlightColor.Get(); }
    void SetRightClicksHighlightColor(const QColor& value)
    {
        m_rightClicksHighlightColor.Set(m_manager.get(), value, m_eventHandlers,
            &ICaptureCursorSettingsObserver::OnRightClicksHighlightColorChanged);
    }
    bool IsUseClickSoundsEnabled() const { return m_useClickSoundsEnabled.Get(); }
    void SetUseClickSounds(bool value)
    {
        if (m_useClickSoundsEnabled.Set(
                m_manager.get(), value, m_eventHandlers, &ICaptureCursorSettingsObserver::OnUseClickSoundsChanged))
            emit UseClickSoundsChanged(value);
    }
    QString GetCustomClickDownSound() const { return m_customClickDownSound.Get(); }
    void SetCustomClickDownSound(const QString& value)
    {
        m_customClickDownSound.Set(
            m_manager.get(), value, m_eventHandlers, &ICaptureCursorSettingsObserver::OnCustomClickDownSoundChanged);
    }
    QStringList GetCustomClickDownSoundList() const { return m_customClickDownSoundList.Get(); }
    void SetCustomClickDownSoundList(const QStringList& value)
    {
        m_customClickDownSoundList.Set(m_manager.get(), value, m_eventHandlers,
            &ICaptureCursorSettingsObserver::OnCustomClickDownSoundListChanged);
    }
    // Writes the defaults of what the effects page shows, at once: cursor shown, highlight and click rings off with
    // their first colours and size, click sounds off with the default sound. The user's sound files stay listed.
    void ResetCursorEffectsSettingsToDefaults();

    double GetVolumeClick() const { return m_volumeClick.Get(); }
    void SetVolumeClick(double value)
    {
        m_volumeClick.Set(
            m_manager.get(), value, m_eventHandlers, &ICaptureCursorSettingsObserver::OnVolumeClickChanged);
    }

signals:
    void CursorEnabledChanged(bool value);
    void UseClickSoundsChanged(bool value);
    void ClicksHighlightEnabledChanged(bool value);
    void CursorHighlightEnabledChanged(bool value);

private:
    std::shared_ptr<App::ISettingsManager> m_manager;
    Detail::Persisted<bool> m_cursorEnabled {Keys::Cursor::Enabled, true};
    Detail::Persisted<bool> m_cursorHighlightEnabled {Keys::Cursor::HighlightEnabled, false};
    Detail::Persisted<QColor> m_cursorHighlightColor {Keys::Cursor::HighlightColor, QColor(255, 255, 0, 128)};
    Detail::Persisted<int> m_cursorHighlightSize {Keys::Cursor::HighlightSize, 16};
    Detail::Persisted<bool> m_clicksHighlightEnabled {Keys::Cursor::ClicksHighlightEnabled, false};
    Detail::Persisted<QColor> m_leftClicksHighlightColor {Keys::Cursor::LeftClickColor, QColor(255, 0, 0)};
    Detail::Persisted<QColor> m_rightClicksHighlightColor {Keys::Cursor::RightClickColor, QColor(0, 0, 255)};
    Detail::Persisted<bool> m_useClickSoundsEnabled {Keys::Cursor::UseClickSounds, false};
    Detail::Persisted<QString> m_customClickDownSound {Keys::Cursor::CustomClickDownSound, QString()};
    Detail::Persisted<QStringList> m_customClickDownSoundList {Keys::Cursor::CustomClickDownSoundList, QStringList()};
    Detail::Persisted<double> m_volumeClick {Keys::Cursor::VolumeClick, 0.0};
};

} // namespace Vorlix::Tarnwell
