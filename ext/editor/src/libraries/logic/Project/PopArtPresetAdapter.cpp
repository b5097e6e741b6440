#include "Project/PopArtPresetAdapter.h"

#include "Project/PresetMemberTable.h"

namespace Project {

class PopArtPresetAdapter::Impl
{
public:
    Impl()
    {
        char const* const tags[] = {"PopArt4Tiles", "PopArt9Tiles", "PopArt16Tiles", "PopArt25Tiles"};
        int preset = 0;
        for (char const* tag : tags)
            table.add(QStringLiteral("Effect::PopArt"), QString::fromLatin1(tag), QStringLiteral("preset"),
                QStringLiteral("int32_t"), QString::number(preset++));
    }

    PresetMemberTable table;
};

PopArtPresetAdapter::PopArtPresetAdapter()
    : d(std::make_unique<Impl>())
{ }

PopArtPresetAdapter::~PopArtPresetAdapter() = default;

void PopArtPresetAdapter::adapt(QDomDocument& document)
{
    d->table.adapt(document);
}

} // namespace Project
