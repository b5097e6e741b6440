#include "appactions/ProductAppID.h"

#include <cctype>
#include <vector>

namespace Vorlix::App {

namespace {

bool IsPlain(unsigned char c)
{
    return std::isalnum(c) || c == ' ' || c == '.' || c == '_' || c == '-';
}

std::string Encode(const std::string& part)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(part.size());
    for (const char ch : part) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsPlain(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool Decode(const std::string& part, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < part.size(); ++i) {
        if (part[i] != '%') {
            out += part[i];
            continue;
        }
        if (i + 2 >= part.size())
            return false;
        const int high = HexValue(part[i + 1]);
        const int low = HexValue(part[i + 2]);
        if (high < 0 || low < 0)
            return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos)
            return parts;
        begin = end + 1;
    }
}

} // namespace

ProductAppID::ProductAppID()
{
    UpdateText();
}

ProductAppID::ProductAppID(std::string organizationId, std::string productId, Core::Version version, std::string appId)
    : m_organizationId(std::move(organizationId))
    , m_productId(std::move(productId))
    , m_version(version)
    , m_appId(std::move(appId))
{
    UpdateText();
}

ProductAppID::ProductAppID(const std::string& identityText)
{
    const std::vector<std::string> parts = Split(identityText, ':');
    std::string organization, product, app;
    if (parts.size() == 4 && Decode(parts[0], organization) && Decode(parts[1], product) && Decode(parts[3], app)) {
        m_organizationId = organization;
        m_productId = product;
        m_version = Core::Util::VersionFromString(parts[2], ".");
        m_appId = app;
    }
    UpdateText();
}

void ProductAppID::SetAppID(const std::string& appId)
{
    m_appId = appId;
    UpdateText();
}

bool ProductAppID::IsValid() const
{
    return !m_productId.empty() && m_version[0] != -1 && m_version[1] >= -1 && m_version[2] >= -1 && m_version[3] >= -1;
}

void ProductAppID::UpdateText()
{
    m_text = Encode(m_organizationId) + ':' + Encode(m_productId) + ':' + Core::Util::VersionToString(m_version, ".")
        + ':' + Encode(m_appId);
}

} // namespace Vorlix::App
