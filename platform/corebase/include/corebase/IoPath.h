#pragma once

#include <string>

namespace Vorlix {

class ioPath;

// Fills a path from another representation of it and returns the path (see IoPathQt.h for QString).
template <class T> ioPath& innerFrom(ioPath& path, const T& value);

// A file-system path held as UTF-8 text with '/' separators.
class ioPath
{
public:
    ioPath() = default;
    ioPath(std::string utf8) : m_path(std::move(utf8)) {}
    ioPath(const char* utf8) : m_path(utf8 ? utf8 : "") {}

    template <class T> ioPath& innerFrom(const T& value) { return Vorlix::innerFrom<T>(*this, value); }

    const std::string& string() const { return m_path; }
    const char* c_str() const { return m_path.c_str(); }
    bool empty() const { return m_path.empty(); }

    // The last component ("c.mkv" of "/a/b/c.mkv").
    std::string fileName() const;
    // The last component without its extension ("c").
    std::string stem() const;
    // The extension with its dot (".mkv"), empty when there is none.
    std::string extension() const;
    // Everything before the last component, without the trailing separator ("/a/b").
    ioPath parent() const;

    ioPath operator/(const std::string& component) const;

    bool operator==(const ioPath& other) const { return m_path == other.m_path; }
    bool operator!=(const ioPath& other) const { return m_path != other.m_path; }
    bool operator<(const ioPath& other) const { return m_path < other.m_path; }

private:
    std::string m_path;
};

} // namespace Vorlix
