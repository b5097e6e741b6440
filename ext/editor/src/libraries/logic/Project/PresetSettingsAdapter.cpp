#include "Project/PresetSettingsAdapter.h"

#include "Project/PresetMemberTable.h"

namespace Project {

class PresetSettingsAdapter::Impl
{
public:
    Impl()
    {
        QString const u = QStringLiteral("uint32_t");
        QString const i = QStringLiteral("int32_t");
        auto add = [this](char const* type, char const* tag, char const* member, QString const& valueType,
                       char const* value) {
            table.add(QString::fromLatin1(type), QString::fromLatin1(tag), QString::fromLatin1(member), valueType,
                QString::fromLatin1(value));
        };
        add("Transition::Matrix", "MatrixMediumBlocksSmooth", "blockCount", u, "3");
        add("Transition::Matrix", "MatrixSmallBlocksSmooth", "blockCount", u, "15");
        add("Transition::Waterbrush", "Waterbrush - Smooth", "angle", i, "-45");
        add("Transition::Waterbrush", "Waterbrush - Smooth", "type", i, "0");
        add("Transition::Waterbrush", "Waterbrush - Rough", "angle", i, "45");
        add("Transition::Waterbrush", "Waterbrush - Rough", "type", i, "1");
        struct Ripple
        {
            char const* tag;
            char const* amplitude;
            char const* period;
        };
        Ripple const ripples[] = {{"Ripple2WavesFromCenter", "32", "7"}, {"Ripple2WavesRightUp", "32", "24"},
            {"Ripple3WavesLeftDown", "24", "35"}, {"Ripple4WavesRightDown", "24", "10"},
            {"Warp1WaveFromCenter", "64", "16"}, {"Warp2WavesLeftDown", "48", "24"}, {"Warp3WavesRightUp", "48", "32"}};
        for (Ripple const& ripple : ripples) {
            add("Transition::Ripple", ripple.tag, "amplitude", u, ripple.amplitude);
            add("Transition::Ripple", ripple.tag, "period", u, ripple.period);
        }
        for (char const* tag : {"DirectCrossFadeUp", "DirectCrossFadeDown", "DirectCrossFadeLeftUp",
                 "DirectCrossFadeRightUp", "DirectCrossFadeLeft", "DirectCrossFadeRight"})
            add("Transition::DirectCrossFade", tag, "smoothPart", i, "4");
        add("Effect::FindEdges", "FindEdges", "sensibility", QStringLiteral("double"), "2");
        add("Effect::FindEdges", "FindEdges", "type", i, "0");
    }

    PresetMemberTable table;
};

PresetSettingsAdapter::PresetSettingsAdapter()
    : d(std::make_unique<Impl>())
{ }

PresetSettingsAdapter::~PresetSettingsAdapter() = default;

void PresetSettingsAdapter::adapt(QDomDocument& document)
{
    d->table.adapt(document);
}

} // namespace Project
