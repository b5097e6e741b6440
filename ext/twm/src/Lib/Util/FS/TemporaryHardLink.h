#pragma once

#include <string>

namespace Vorlix::Tarnwell {

// A second name for a file in the temporary folder, gone with the object. The link lies in a private
// folder of its own (mode 0700), so no other process can take its name first.
class TemporaryHardLink
{
public:
    explicit TemporaryHardLink(const std::string& path);
    ~TemporaryHardLink();
    TemporaryHardLink(const TemporaryHardLink&) = delete;
    TemporaryHardLink& operator=(const TemporaryHardLink&) = delete;

    // Drops the current link and links the new target.
    void Reset(const std::string& path);

    // The link's name, empty for an empty path or when no link could be made.
    static std::string CreateLinkToFile(const std::string& path);
    // Removes the link and its private folder; an empty path does nothing.
    static void UnlinkFilePath(const std::string& path);
    // Whether a file exists there (a link counts when its target exists).
    static bool exists(const std::string& path);

    const std::string& GetOriginalFilePath() const { return m_target; }
    const std::string& GetLinkedFilePath() const { return m_linked; }
    // The target when it exists, else the link when it exists, else empty.
    std::string GetExistFilePath() const;

private:
    std::string m_target;
    std::string m_linked;
};

} // namespace Vorlix::Tarnwell
