#pragma once

#include <cstdint>
#include <string>

#include <corebase/IoPath.h>

#include "Capture/Exception.h"

namespace Vorlix::Tarnwell {

// The project of one recording, kept by the capture program's project manager.
class IProject
{
public:
    class Exception;
    class ProjectAlreadyExistsException;
    class CanNotCreateDirForProjectException;
    class CanNotCreateProjectFileException;

    // Kinds of output files.
    enum OutputKind : int {
        VideoOutput = 1,
        AudioOutput = 2,
    };

    virtual ~IProject() = default;

    virtual ioPath GetPath() const = 0;
    // The file that takes the output of one kind of a group of inputs ("primary", "pip", ...). Equal
    // paths mean one file.
    virtual ioPath GetOutputPath(OutputKind kind, const std::string& group) const = 0;
    // Bytes recorded so far.
    virtual std::int64_t GetSize() const = 0;
    // Deletes the project's own recordings; with `removeFolder` also its folder once nothing else is in it.
    virtual void Remove(bool removeFolder) = 0;
};

class IProject::Exception : public Vorlix::Exception
{
public:
    explicit Exception(ioPath path = ioPath());
    ~Exception() override;

    const ioPath& GetPath() const { return m_path; }

private:
    ioPath m_path;
};

class IProject::ProjectAlreadyExistsException : public IProject::Exception
{
public:
    using IProject::Exception::Exception;
    ~ProjectAlreadyExistsException() override;
};

class IProject::CanNotCreateDirForProjectException : public IProject::Exception
{
public:
    using IProject::Exception::Exception;
    ~CanNotCreateDirForProjectException() override;
};

class IProject::CanNotCreateProjectFileException : public IProject::Exception
{
public:
    using IProject::Exception::Exception;
    ~CanNotCreateProjectFileException() override;
};

} // namespace Vorlix::Tarnwell
