#include "formatconf/IPreset.h"

#include "formatconf/IFormatFile.h"

namespace Vorlix::Conf {

namespace {

class Preset final : public RefCountImpl<IPreset>
{
public:
    Preset(std::string name, std::string extension, std::vector<std::string> tags, bool disabled, Core::Property format,
        std::vector<Core::Property> streams)
        : m_name(std::move(name))
        , m_extension(std::move(extension))
        , m_tags(std::move(tags))
        , m_disabled(disabled)
        , m_format(std::move(format))
        , m_streams(std::move(streams))
    { }

    std::string GetName() const override { return m_name; }
    std::string GetExtension() const override { return m_extension; }
    std::vector<std::string> GetTags() const override { return m_tags; }
    bool IsDisabled() const override { return m_disabled; }
    int GetStreamCount() const override { return static_cast<int>(m_streams.size()); }

    std::vector<int> GetStreamIndices(const std::string& streamType) const override
    {
        std::vector<int> indices;
        for (std::size_t i = 0; i < m_streams.size(); ++i) {
            const Core::Property* type = m_streams[i].FindChild(KEY_TYPE_ID);
            if (type && type->GetString().value_or(std::string()) == streamType)
                indices.push_back(static_cast<int>(i));
        }
        return indices;
    }

    Core::Property GetStream(int index) const override
    {
        if (index < 0 || index >= GetStreamCount())
            return Core::Property();
        return m_streams[static_cast<std::size_t>(index)];
    }

    Core::Property GetFormatSettings() const override { return m_format; }

    Core::Property GetContainerSettings() const override
    {
        Core::Property container(KEY_FORMAT);
        if (const Core::Property* tag = m_format.FindChild(IFormatFile::TAG_CONTAINER))
            container.SetChild(IFormatFile::TAG_CONTAINER, tag->GetValue());
        return container;
    }

private:
    std::string m_name;
    std::string m_extension;
    std::vector<std::string> m_tags;
    bool m_disabled;
    Core::Property m_format;
    std::vector<Core::Property> m_streams;
};

} // namespace

RefPtr<IPreset> IPreset::Create(std::string name, std::string extension, std::vector<std::string> tags, bool disabled,
    Core::Property format, std::vector<Core::Property> streams)
{
    return new Preset(
        std::move(name), std::move(extension), std::move(tags), disabled, std::move(format), std::move(streams));
}

} // namespace Vorlix::Conf
