#include "Capture/Exception.h"
#include "Capture/ICaptureController.h"
#include "Capture/IProject.h"

namespace Vorlix::Tarnwell {

Exception::~Exception() = default;

ICaptureInfo::Exception::Exception(std::int32_t streamKind)
    : m_streamKind(streamKind)
{ }

ICaptureInfo::Exception::~Exception() = default;
ICaptureInfo::ReadException::~ReadException() = default;

ICaptureInfo::WriteException::WriteException(std::int32_t streamKind, std::int32_t reason)
    : ICaptureInfo::Exception(streamKind)
    , m_reason(reason)
{ }

ICaptureInfo::WriteException::~WriteException() = default;
ICaptureControllerEx::Exception::~Exception() = default;
ICaptureControllerEx::InitException::~InitException() = default;
ICaptureControllerEx::CanNotCreateOutputFileException::~CanNotCreateOutputFileException() = default;
ICaptureControllerEx::InvalidAreaSizeException::~InvalidAreaSizeException() = default;
ICaptureControllerEx::CameraCaptureInitException::~CameraCaptureInitException() = default;
ICaptureControllerEx::AudioCaptureInitException::~AudioCaptureInitException() = default;

ICaptureControllerEx::BrightloomInitException::BrightloomInitException(
    std::int32_t streamKind, std::int32_t failureCode)
    : ICaptureControllerEx::InitException(streamKind)
    , m_failureCode(failureCode)
{ }

ICaptureControllerEx::BrightloomInitException::~BrightloomInitException() = default;

IProject::Exception::Exception(ioPath path)
    : m_path(std::move(path))
{ }

IProject::Exception::~Exception() = default;
IProject::ProjectAlreadyExistsException::~ProjectAlreadyExistsException() = default;
IProject::CanNotCreateDirForProjectException::~CanNotCreateDirForProjectException() = default;
IProject::CanNotCreateProjectFileException::~CanNotCreateProjectFileException() = default;

} // namespace Vorlix::Tarnwell
