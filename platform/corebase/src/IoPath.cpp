#include "corebase/IoPath.h"

namespace Vorlix {

std::string ioPath::fileName() const
{
    const auto slash = m_path.find_last_of('/');
    return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

std::string ioPath::stem() const
{
    const std::string name = fileName();
    const auto dot = name.find_last_of('.');
    return (dot == std::string::npos || dot == 0) ? name : name.substr(0, dot);
}

std::string ioPath::extension() const
{
    const std::string name = fileName();
    const auto dot = name.find_last_of('.');
    return (dot == std::string::npos || dot == 0) ? std::string() : name.substr(dot);
}

ioPath ioPath::parent() const
{
    const auto slash = m_path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    if (slash == 0)
        return ioPath("/");
    return ioPath(m_path.substr(0, slash));
}

ioPath ioPath::operator/(const std::string& component) const
{
    if (m_path.empty())
        return ioPath(component);
    if (m_path.back() == '/')
        return ioPath(m_path + component);
    return ioPath(m_path + "/" + component);
}

} // namespace Vorlix
