#pragma once

#include <string>

#include <QVector>

#include "Capture/Provider.h"

class QWidget;

namespace Vorlix::TW::Module::Capturing {

// The configuring panel's audio controls, as the observer drives them. The widget returned by
// PanelWidget() carries the signals SystemAudioEnabled(bool), MicAudioEnabled(bool) and
// MicSelected(const Vorlix::Tarnwell::AudioDeviceInfoEx&); the observer connects to them by name.
class IAudioControlsPanel
{
public:
    virtual ~IAudioControlsPanel() = default;

    virtual QWidget* PanelWidget() = 0;
    virtual void EnableSystemAudio(bool enable) = 0;
    virtual void EnableMicAudio(bool enable, bool flag) = 0;
    virtual void SetMicrophones(const QVector<Tarnwell::AudioDeviceInfoEx>& devices) = 0;
    virtual void AddMicrophone(const Tarnwell::AudioDeviceInfoEx& device) = 0;
    virtual void RemoveMicrophone(const std::string& uid) = 0;
    virtual void SelectMicrophone(const std::string& uid) = 0;
    virtual Tarnwell::AudioDeviceInfoEx GetSelectedMicrophone() const = 0;
};

} // namespace Vorlix::TW::Module::Capturing
