#include "Capture/Messages/Messages.h"

#include <QCoreApplication>

#include <libApplication/Application.h>
#include <libApplication/ILinksManager.h>

namespace Vorlix::Tarnwell::Messages {

namespace {

constexpr const char* Context = "CaptureErrorMessages";
constexpr const char* GraphicsCardHelpLink = "INSTRUCTION_FOR_CHANGED_SELECT_VIDEOCARDS_URL_kb_tip";

QString InitErrorText()
{
    return QCoreApplication::translate(
        Context, "Impossible to create work configuration with configured devices. Please make shure they are OK.");
}

} // namespace

QString GetNoDiskSpaceMessage()
{
    return QCoreApplication::translate(Context, "No disk space left.");
}

QString GetInvalidDestinationPathMessage()
{
    return QCoreApplication::translate(Context, "Invalid destination path. Can't access the specified output folder.");
}

QString GetAudioCaptureInitErrorMessage()
{
    return InitErrorText();
}

QString GetGenericCaptureInitErrorMessage()
{
    return InitErrorText();
}

QString GetBrightloomInitErrorMessage()
{
    return InitErrorText();
}

QString GetCameraCaptureInitErrorMessage()
{
    return InitErrorText();
}

QString GetGenericCaptureErrorMessage()
{
    return QCoreApplication::translate(Context, "Something wrong with capturing.");
}

QString GetCodecErrorMessage()
{
    return QCoreApplication::translate(Context, "Can not use a required codec.");
}

QString GetDXGIInitErrorMessage()
{
    QString text = QCoreApplication::translate(Context,
        "Capture cannot start because your graphics card settings are not defined correctly. <a href='%1%'>Click "
        "here</a> to read full troubleshooting instructions and get help.");
    std::string url;
    if (const auto links = App::Application::GetLinksManager())
        url = links->GetLink(GraphicsCardHelpLink);
    return text.replace(QStringLiteral("%1%"), QString::fromStdString(url));
}

QString GetInvalidAreaSizeMessage()
{
    return QCoreApplication::translate(Context, "Invalid window size selected. Please reselect capture area.");
}

QString GetUnknownCaptureErrorMessage()
{
    return QCoreApplication::translate(Context, "Something goes wrong. Please try again.");
}

QString GetAudioDeviceErrorMessage()
{
    return QCoreApplication::translate(Context,
        "The selected audio device is not working properly. Try unplugging and reconnecting the device or use a "
        "different device for recording audio.");
}

QString GetProjectAlreadyExistsMessage(const QString& name)
{
    return QCoreApplication::translate(Context, "The project %1 already exists").arg(name);
}

QString GetGenericProjectProblemMessage(const QString& name)
{
    return QCoreApplication::translate(Context, "Something wrong with the project %1").arg(name);
}

} // namespace Vorlix::Tarnwell::Messages
