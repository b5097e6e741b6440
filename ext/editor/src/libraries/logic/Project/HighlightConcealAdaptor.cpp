#include "Project/HighlightConcealAdaptor.h"

#include "Project/ArchiveScan.h"
#include "Project/ArchiveUtils.h"
#include "Project/DomUtils.h"
#include "Types/Transform.h"

#include <QMap>

namespace Project {

using namespace Dom;

class HighlightConcealAdaptor::Impl
{
public:
    struct Desc
    {
        int maskType = 0;
        int frameType = 0;
        int noBorder = 0;
        int invertType = 0;
        double width = 0;
        double opacity = 0;
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
    };

    bool parse(QDomDocument& document)
    {
        if (!scan.read(document, {QStringLiteral("Effect::Mask")}))
            return false;
        for (QDomElement const& mask : scan.objects) {
            qint64 const id = intValue(mask, QStringLiteral("objectId"));
            masks[id] = mask;
            descriptions[id] = parseEffect(mask);
        }
        return true;
    }

    Desc parseEffect(QDomElement const& mask) const
    {
        QDomElement const rect = mask.firstChildElement(QStringLiteral("rect"));
        auto integer = [&](char const* name) {
            return static_cast<int>(intValue(mask.firstChildElement(QString::fromLatin1(name))));
        };
        auto real = [](QDomElement const& parent, char const* name) {
            return realValue(parent.firstChildElement(QString::fromLatin1(name)));
        };
        Desc desc;
        desc.maskType = integer("maskType");
        desc.frameType = integer("frameType");
        desc.noBorder = integer("borderType") == 0 ? 1 : 0;
        desc.invertType = integer("invertType");
        desc.width = real(mask, "width");
        desc.opacity = real(mask, "opacity");
        desc.left = real(rect, "left");
        desc.top = real(rect, "top");
        desc.right = real(rect, "right");
        desc.bottom = real(rect, "bottom");
        return desc;
    }

    void transformEffect(qint64 id, QDomDocument& document)
    {
        QDomElement effect = masks[id];
        Desc const desc = descriptions[id];
        bool const highlight = desc.invertType != 0;
        QString const type
            = highlight ? QStringLiteral("Effect::MaskHighlight") : QStringLiteral("Effect::MaskConceal");
        QString const number = highlight ? QStringLiteral("64") : QStringLiteral("63");
        QString const tag = highlight ? QStringLiteral("effect_mask_highlight") : QStringLiteral("effect_mask_conceal");
        QString const frameType
            = highlight ? QStringLiteral("Effect::FrameHighlight") : QStringLiteral("Effect::FrameConceal");

        Archive::removePredeclare(scan.predeclarations, id);
        Archive::removePredeclare(scan.predeclarations,
            intValue(effect.firstChildElement(QStringLiteral("rect")), QStringLiteral("objectId")));

        QDomElement const base = effect.firstChildElement(QStringLiteral("BaseOfObject"))
                                     .firstChildElement(QStringLiteral("BaseOfObject"));
        base.firstChildElement(QStringLiteral("id")).setAttribute(QStringLiteral("value"), number);
        base.firstChildElement(QStringLiteral("uniqueId")).setAttribute(QStringLiteral("value"), number);
        base.firstChildElement(QStringLiteral("tag")).setAttribute(QStringLiteral("value"), tag);
        effect.setAttribute(QStringLiteral("type"), type);
        for (char const* name :
            {"rect", "maskType", "frameType", "borderType", "width", "invertType", "opacity", "presetId"})
            effect.removeChild(effect.firstChildElement(QString::fromLatin1(name)));

        qint64 const frameId = scan.lastId + 1;
        qint64 const transformId = scan.lastId + 2;
        scan.lastId += 2;

        double const smoothness = desc.noBorder ? 0.0 : desc.width;
        QString const outline = desc.noBorder ? QStringLiteral("1") : QStringLiteral("0");
        QString const i32 = QStringLiteral("int32_t");
        // The unit square centred on the origin, onto the old rectangle moved by -0.5 on both axes.
        Types::Transform matrix;
        matrix.m11 = desc.right - desc.left;
        matrix.m22 = desc.bottom - desc.top;
        matrix.m31 = (desc.left + desc.right) * 0.5 - 0.5;
        matrix.m32 = (desc.top + desc.bottom) * 0.5 - 0.5;

        QDomElement frame = makeObject(document, QStringLiteral("Data"), frameType, QString::number(frameId));
        if (highlight) {
            effect.appendChild(makeReal(document, QStringLiteral("opacity"), desc.opacity));
            effect.appendChild(makeReal(document, QStringLiteral("smoothness"), smoothness));
            effect.appendChild(makeValue(document, QStringLiteral("method"), i32, QString::number(desc.maskType)));
            frame.appendChild(makeValue(document, QStringLiteral("shape"), i32, QString::number(desc.frameType)));
            frame.appendChild(Archive::value2element<Types::Transform>(document, matrix, transformId));
            frame.appendChild(makeValue(document, QStringLiteral("outline"), QStringLiteral("bool"), outline));
        } else {
            frame.appendChild(makeValue(document, QStringLiteral("method"), i32, QString::number(desc.maskType)));
            frame.appendChild(makeValue(document, QStringLiteral("shape"), i32, QString::number(desc.frameType)));
            frame.appendChild(Archive::value2element<Types::Transform>(document, matrix, transformId));
            frame.appendChild(makeReal(document, QStringLiteral("opacity"), desc.opacity));
            frame.appendChild(makeReal(document, QStringLiteral("smoothness"), smoothness));
            frame.appendChild(makeValue(document, QStringLiteral("outline"), QStringLiteral("bool"), outline));
        }
        QDomElement frames = document.createElement(QStringLiteral("frames"));
        frames.setAttribute(QStringLiteral("type"), QStringLiteral("Array"));
        frames.setAttribute(QStringLiteral("size"), QStringLiteral("1"));
        frames.appendChild(makeItem(document, 1, frame));
        effect.appendChild(frames);

        Archive::addPredeclaration(scan.predeclarations, document, type, 0, scan.lastId, id, {frameId});
        Archive::addPredeclaration(scan.predeclarations, document, frameType, id, scan.lastId, frameId, {transformId});
        Archive::addPredeclaration(
            scan.predeclarations, document, QStringLiteral("Types::Transform"), frameId, scan.lastId, transformId, {});

        scan.archive.removeChild(effect);
        scan.archive.appendChild(effect);
    }

    void adapt(QDomDocument& document)
    {
        if (!parse(document))
            return;
        for (auto it = masks.begin(); it != masks.end(); ++it)
            transformEffect(it.key(), document);
    }

    QMap<qint64, QDomElement> masks;
    QMap<qint64, Desc> descriptions;
    ArchiveScan scan;
};

HighlightConcealAdaptor::HighlightConcealAdaptor()
    : d(std::make_unique<Impl>())
{ }

HighlightConcealAdaptor::~HighlightConcealAdaptor() = default;

void HighlightConcealAdaptor::adapt(QDomDocument& document)
{
    d->adapt(document);
}

} // namespace Project
