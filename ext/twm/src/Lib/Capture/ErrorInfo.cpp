#include "Capture/ErrorInfo.h"

#include <QFileInfo>
#include <QString>

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <procbase/CodecFactoryException.h>

#include "Capture/ICaptureController.h"
#include "Capture/IProject.h"
#include "Capture/Messages/Messages.h"

namespace Vorlix::Tarnwell {

namespace {

ErrorInfo info(const QString& text, std::int32_t type)
{
    return ErrorInfo {text.toUtf8().toStdString(), type};
}

QString projectName(const IProject::Exception& error)
{
    return QFileInfo(QString::fromUtf8(error.GetPath().c_str())).fileName();
}

ErrorInfo classify(const std::exception_ptr& error, const char* reporter)
{
    using Controller = ICaptureControllerEx;
    try {
        std::rethrow_exception(error);
    } catch (const ICaptureInfo::WriteException& e) {
        switch (e.GetWriteReason()) {
        case ICaptureInfo::WriteException::Unspecified:
            return info(Messages::GetUnknownCaptureErrorMessage(), ErrorInfo::OutputFile);
        case ICaptureInfo::WriteException::CanNotWrite:
            return info(Messages::GetInvalidDestinationPathMessage(), ErrorInfo::OutputFile);
        case ICaptureInfo::WriteException::NoDiskSpace:
            return info(Messages::GetNoDiskSpaceMessage(), ErrorInfo::OutputFile);
        default:
            return {};
        }
    } catch (const ICaptureInfo::ReadException& e) {
        switch (e.GetStreamKind()) {
        case ICaptureInfo::NoStream:
            return info(Messages::GetInvalidDestinationPathMessage(), ErrorInfo::Other);
        case ICaptureInfo::AudioStream:
            return info(Messages::GetAudioDeviceErrorMessage(), ErrorInfo::AudioDevice);
        case ICaptureInfo::VideoStream:
            return info(Messages::GetUnknownCaptureErrorMessage(), ErrorInfo::VideoDevice);
        default:
            return {};
        }
    } catch (const Controller::InvalidAreaSizeException&) {
        return info(Messages::GetInvalidAreaSizeMessage(), ErrorInfo::CaptureArea);
    } catch (const Controller::CanNotCreateOutputFileException&) {
        return info(Messages::GetInvalidDestinationPathMessage(), ErrorInfo::OutputFile);
    } catch (const Controller::AudioCaptureInitException&) {
        return info(Messages::GetAudioCaptureInitErrorMessage(), ErrorInfo::AudioDevice);
    } catch (const Controller::BrightloomInitException& e) {
        if (e.GetFailureCode() == 1 || e.GetFailureCode() == 2)
            return info(Messages::GetDXGIInitErrorMessage(), ErrorInfo::GraphicsCard);
        return info(Messages::GetBrightloomInitErrorMessage(), ErrorInfo::VideoDevice);
    } catch (const Controller::CameraCaptureInitException&) {
        return info(Messages::GetCameraCaptureInitErrorMessage(), ErrorInfo::WebCamera);
    } catch (const Controller::InitException&) {
        return info(Messages::GetGenericCaptureInitErrorMessage(), ErrorInfo::CaptureFailure);
    } catch (const Controller::Exception&) {
        return info(Messages::GetGenericCaptureErrorMessage(), ErrorInfo::CaptureFailure);
    } catch (const ICaptureInfo::Exception&) {
        return info(Messages::GetGenericCaptureErrorMessage(), ErrorInfo::CaptureFailure);
    } catch (const IProject::ProjectAlreadyExistsException& e) {
        return info(Messages::GetProjectAlreadyExistsMessage(projectName(e)), ErrorInfo::Project);
    } catch (const IProject::CanNotCreateDirForProjectException&) {
        return info(Messages::GetInvalidDestinationPathMessage(), ErrorInfo::Project);
    } catch (const IProject::CanNotCreateProjectFileException&) {
        return info(Messages::GetInvalidDestinationPathMessage(), ErrorInfo::Project);
    } catch (const IProject::Exception& e) {
        return info(Messages::GetGenericProjectProblemMessage(projectName(e)), ErrorInfo::Project);
    } catch (const Proc::CodecFactoryException&) {
        return info(Messages::GetCodecErrorMessage(), ErrorInfo::Codec);
    } catch (...) {
        const std::string diagnostic = boost::current_exception_diagnostic_information();
        LOG(ERROR) << reporter << ": " << (diagnostic.empty() ? "<empty>" : diagnostic);
        return info(Messages::GetUnknownCaptureErrorMessage(), ErrorInfo::Other);
    }
}

} // namespace

ErrorInfo GetErrorInfoFromException(std::exception_ptr error)
{
    // Rethrowing an empty pointer is undefined; it counts as a failure nobody described.
    if (!error) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": <empty>";
        return info(Messages::GetUnknownCaptureErrorMessage(), ErrorInfo::Other);
    }
    try {
        return classify(error, __PRETTY_FUNCTION__);
    } catch (...) {
        // Building the text itself failed (out of memory); the caller still gets an answer.
        return ErrorInfo {std::string(), ErrorInfo::Other};
    }
}

} // namespace Vorlix::Tarnwell
