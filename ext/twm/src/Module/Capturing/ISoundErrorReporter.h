#pragma once

class QWidget;

namespace Vorlix::TW::Module::Capturing {

// Tells the user why system sound or a microphone could not be switched on. `unsupportedFormat` is
// true when the device manager blamed an audio format.
class ISoundErrorReporter
{
public:
    virtual ~ISoundErrorReporter() = default;

    virtual void ShowErrorOnSystemButton(QWidget* parent, bool unsupportedFormat) = 0;
    virtual void ShowErrorOnMicButton(QWidget* parent, bool unsupportedFormat) = 0;
    virtual void ShowErrorOnActiveEchofold(QWidget* parent, bool unsupportedFormat) = 0;
};

} // namespace Vorlix::TW::Module::Capturing
