#pragma once

#include <QString>

// Texts shown to the user about capture failures, translated in the context "CaptureErrorMessages".
namespace Vorlix::Tarnwell::Messages {

QString GetNoDiskSpaceMessage();
QString GetInvalidDestinationPathMessage();
QString GetAudioCaptureInitErrorMessage();
QString GetGenericCaptureInitErrorMessage();
QString GetBrightloomInitErrorMessage();
QString GetCameraCaptureInitErrorMessage();
QString GetGenericCaptureErrorMessage();
QString GetCodecErrorMessage();
// Links to the troubleshooting page of the application's links manager.
QString GetDXGIInitErrorMessage();
QString GetInvalidAreaSizeMessage();
QString GetUnknownCaptureErrorMessage();
QString GetAudioDeviceErrorMessage();
QString GetProjectAlreadyExistsMessage(const QString& name);
QString GetGenericProjectProblemMessage(const QString& name);

} // namespace Vorlix::Tarnwell::Messages
