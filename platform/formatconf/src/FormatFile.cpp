#include "formatconf/IFormatFile.h"

namespace Vorlix::Conf {

namespace {

class FormatFile final : public RefCountImpl<IFormatFile>
{
public:
    FormatFile() = default;
    explicit FormatFile(Core::Property property)
        : m_property(std::move(property))
    { }

    Core::Property GetProperty() const override { return m_property; }
    void SetProperty(const Core::Property& property) override { m_property = property; }
    RefPtr<IFormatFile> Clone() const override { return new FormatFile(m_property); }

    std::string GetVorlixSpecificMetadata() const override
    {
        const Core::Property* child = m_property.FindChild(TAG_VORLIX_SPECIFIC);
        return child ? child->GetString().value_or(std::string()) : std::string();
    }
    void SetVorlixSpecificMetadata(const std::string& text) override { m_property.SetChild(TAG_VORLIX_SPECIFIC, text); }

private:
    Core::Property m_property {TAG_FORMAT_FILE};
};

} // namespace

RefPtr<IFormatFile> IFormatFile::Create()
{
    return new FormatFile();
}

} // namespace Vorlix::Conf
