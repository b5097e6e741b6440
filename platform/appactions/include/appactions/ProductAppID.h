#pragma once

#include <corebase/Version.h>

#include <string>

namespace Vorlix::App {

// The identity of one program of the product family: organization, product, version and app id, and the
// identity text that combines them. The text is "organization:product:a.b.c.d:app" with ':', '%' and any
// character outside [A-Za-z0-9 ._-] percent-encoded in the parts, so every identity parses back.
class ProductAppID
{
public:
    // An invalid identity.
    ProductAppID();
    ProductAppID(std::string organizationId, std::string productId, Core::Version version, std::string appId);
    // Parses an identity text; a text that does not parse gives an invalid identity.
    explicit ProductAppID(const std::string& identityText);

    const std::string& GetOrganizationId() const { return m_organizationId; }
    const std::string& GetProductId() const { return m_productId; }
    const Core::Version& GetVersion() const { return m_version; }
    const std::string& GetAppID() const { return m_appId; }
    const std::string& ToString() const { return m_text; }

    // Replaces the app id and with it the identity text.
    void SetAppID(const std::string& appId);

    // The product id is not empty, the first version number is not -1 and none of the others is below -1.
    bool IsValid() const;

    bool operator==(const ProductAppID& other) const { return m_text == other.m_text; }
    bool operator!=(const ProductAppID& other) const { return m_text != other.m_text; }

private:
    void UpdateText();

    std::string m_organizationId;
    std::string m_productId;
    Core::Version m_version;
    std::string m_appId;
    std::string m_text;
};

} // namespace Vorlix::App
