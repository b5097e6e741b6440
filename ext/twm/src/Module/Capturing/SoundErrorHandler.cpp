#include "Module/Capturing/SoundErrorHandler.h"

#include <corebase/NotNull.h>
#include <libApplication/AlertBox.h>
#include <libApplication/ILinksManager.h>
#include <libApplication/URLKeys.h>

#include <QCoreApplication>

namespace Vorlix::TW::Module::Capturing {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("Controller", text);
}

void RunAlert(QWidget* parent, const QString& title, const QString& text, const char* objectName)
{
    App::AlertBox box(0, title, text, QMessageBox::Ok, parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setObjectName(QString::fromLatin1(objectName));
    box.Exec();
}

const char* const Separator = "<br /><br />";

} // namespace

class SoundErrorHandler::Impl
{
public:
    explicit Impl(std::shared_ptr<App::ILinksManager> const& links)
        : links(links)
    { }

    NotNull<std::shared_ptr<App::ILinksManager>> links;
};

SoundErrorHandler::SoundErrorHandler(std::shared_ptr<App::ILinksManager> const& links)
    : m_impl(std::make_unique<Impl>(links))
{ }

SoundErrorHandler::~SoundErrorHandler() = default;

void SoundErrorHandler::ShowErrorOnSystemButton(QWidget*, bool)
{
    m_impl->links->OpenUrl(URLKeys::ECHOFOLD_URL_other);
}

// System sound is the default output's monitor here: the user picks the output in the desktop's sound settings.
void SoundErrorHandler::ShowErrorOnActiveEchofold(QWidget* parent, bool)
{
    const QString instruction = QString::fromLatin1(Separator)
        + Tr("1. Open the sound settings of your desktop. 2. On the Output tab, choose the audio device that you "
             "want to record system audio from.");
    const QString text =
        Tr("The system audio source could not be found. To choose the audio source manually:") + instruction;
    RunAlert(parent, Tr("System Audio"), text, "SoundErrorHandler_ErrorOnActiveEchofoldAlertBox");
}

void SoundErrorHandler::ShowErrorOnMicButton(QWidget* parent, bool)
{
    const QString noDevices = Tr("No audio devices are available.");
    const QString url = m_impl->links->GetUrl(URLKeys::ECHOFOLD_URL_other);
    const QString title = Tr("No Audio Devices");
    // Nothing to download for system sound here: it needs an output device and a running sound server.
    const QString help = Tr("To record system sound, connect an audio output device and make sure the sound "
                            "server is running. Read more <a href=\"%1\">here</a>.")
                             .arg(url.toHtmlEscaped());
    RunAlert(parent, title, noDevices + QString::fromLatin1(Separator) + help,
        "SoundErrorHandler_ErrorOnMicButtonAlertBox");
}

} // namespace Vorlix::TW::Module::Capturing
