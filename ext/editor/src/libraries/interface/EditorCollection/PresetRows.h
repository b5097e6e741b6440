#pragma once

#include "EditorCollection/Messages.h"
#include "Types/Image.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace EditorCollection {

// Publishes a catalogue's preset rows in order into one collection, applying its lists: a disabled tag is
// left out, a featured one also gets the featured category. Every record and preview it sends is the
// collection's from then on.
template <class T>
class PresetRows
{
public:
    using Send = std::function<void(RegisterItemRequest<T> const&)>;
    // A new picture for the preset's name, or null.
    using Preview = std::function<Types::Image*(std::string const&)>;

    PresetRows(std::string collectionId, int status, Preview preview, Send send)
        : PresetRows(std::move(collectionId), status, std::move(preview), std::move(send), none(), none(), {})
    { }

    PresetRows(std::string collectionId, int status, Preview preview, Send send, std::set<std::string> const& disabled,
        std::set<std::string> const& featured, std::string featuredCategory)
        : m_collectionId(std::move(collectionId))
        , m_status(status)
        , m_preview(std::move(preview))
        , m_send(std::move(send))
        , m_disabled(disabled)
        , m_featured(featured)
        , m_featuredCategory(std::move(featuredCategory))
    { }

    template <class Record>
    void row(std::string const& name, std::string const& description, std::string const& category)
    {
        row<Record>(name, description, category, [](Record&) {});
    }

    // An empty category puts the row in none.
    template <class Record, class Parameters>
    void row(
        std::string const& name, std::string const& description, std::string const& category, Parameters parameters)
    {
        auto record = std::make_unique<Record>();
        record->tag = name;
        record->description = description;
        parameters(*record);
        std::unique_ptr<Types::Image> preview(m_preview(name));
        std::set<std::string> categories;
        if (!category.empty())
            categories.insert(category);
        RegisterItemRequest<T> request(m_collectionId, record.get(), preview.get(), std::move(categories), m_status);
        // Left-out rows free their record and preview here.
        if (m_disabled.count(record->tag))
            return;
        if (m_featured.count(record->tag))
            request.categories.insert(m_featuredCategory);
        // From here on they are the collection's.
        record.release();
        preview.release();
        m_send(request);
    }

private:
    static std::set<std::string> const& none()
    {
        static std::set<std::string> const empty;
        return empty;
    }

    std::string m_collectionId;
    int m_status;
    Preview m_preview;
    Send m_send;
    std::set<std::string> const& m_disabled;
    std::set<std::string> const& m_featured;
    std::string m_featuredCategory;
};

} // namespace EditorCollection
