#include "glswitch/InitializeOpengl.h"

#include "glswitch/OpenglSwitchHelper.h"

#include <QCoreApplication>
#include <QFile>

namespace Vorlix::App {

int InitializeOpengl(const std::shared_ptr<ISettingsManager>&, const std::shared_ptr<ICustomizationManager>&,
    const std::shared_ptr<ILinksManager>&, QWidget*, int)
{
    const QString marker = qEnvironmentVariable("KLIPWERK_TEST_OPENGL_SWITCH");
    if (marker.isEmpty())
        return OpenglReady;
    QFile file(marker);
    if (!file.exists()) {
        if (file.open(QIODevice::WriteOnly))
            file.write("switch\n");
        OpenglSwitchHelper::requirePendingSwitch(OpenglSwitchHelper::Software);
        return OpenglSwitchRequired;
    }
    if (file.open(QIODevice::Append)) {
        const QByteArray mode = qgetenv("KLIPWERK_WORKING_MODE");
        file.write("relaunched mode=" + (mode.isEmpty() ? QByteArray("none") : mode) + " pid="
            + QByteArray::number(QCoreApplication::applicationPid()) + "\n");
    }
    return OpenglReady;
}

} // namespace Vorlix::App
