#include "Project/AdaptOldVersions.h"

#include "Project/AbstractAdaptor.h"
#include "Project/AudioEffectToFilterAdaptor.h"
#include "Project/ChromaKeyPiPAdaptor.h"
#include "Project/ClipPreviewAdaptor.h"
#include "Project/CropEffectAdaptor.h"
#include "Project/EffectNamespaceAdaptor.h"
#include "Project/EnumcastAdaptor.h"
#include "Project/HighlightConcealAdaptor.h"
#include "Project/KeepAspectAdaptor.h"
#include "Project/NoiseRemovalAdaptor.h"
#include "Project/PanZoomAdaptor.h"
#include "Project/PenEnableAdaptor.h"
#include "Project/PictureInPictureAdaptor.h"
#include "Project/PopArtPresetAdapter.h"
#include "Project/PresetSettingsAdapter.h"
#include "Project/PresetTypeAdaptor.h"
#include "Project/StabilizationAdaptor.h"
#include "Project/SvgRetainFeatureAdaptor.h"
#include "Project/TitleAdaptorSunLabel.h"
#include "Project/TrackValueAdapter.h"
#include "Project/TransitionsAdapter.h"
#include "Project/TransposeEffectAdaptor.h"

#include <glog/logging.h>

#include <QByteArray>
#include <QDomDocument>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <iterator>

#include <memory>

namespace Project {

namespace {

struct Step
{
    // The step rewrites documents stored under this version or lower.
    int lastVersion;
    std::unique_ptr<AbstractAdaptor> (*make)();
};

template <class Adaptor> std::unique_ptr<AbstractAdaptor> make()
{
    return std::make_unique<Adaptor>();
}

// The upgrade steps in the order they run; each produces the layout of the version after its own.
Step const kSteps[] = {
    {3, &make<TransposeEffectAdaptor>},
    {3, &make<EffectNamespaceAdaptor>},
    {3, &make<TrackValueAdapter>},
    {4, &make<EnumcastAdaptor>},
    {4, &make<PresetSettingsAdapter>},
    {6, &make<PenEnableAdaptor>},
    {7, &make<ChromaKeyPiPAdaptor>},
    {8, &make<StabilizationAdaptor>},
    {10, &make<PopArtPresetAdapter>},
    {11, &make<ClipPreviewAdaptor>},
    {12, &make<PictureInPictureAdaptor>},
    {13, &make<CropEffectAdaptor>},
    {14, &make<TwoPassStabilizationAdaptor>},
    {14, &make<SvgRetainFeatureAdaptor>},
    {15, &make<PanZoomAdaptor>},
    {16, &make<TitleAdaptorSunLabel>},
    {17, &make<AudioEffectToFilterAdaptor>},
    {17, &make<NoiseRemovalAdaptor>},
    {19, &make<HighlightConcealAdaptor>},
    {20, &make<PresetTypeAdaptor>},
    {20, &make<KeepAspectAdaptor>},
    {21, &make<TransitionsAdapter>},
};

// Re-indents a document by 4 without building a tree, for documents no step rewrites. Gives up
// (false, document untouched) on anything where the tree would keep more than elements, attributes
// and comments, so that such text takes the tree route and comes out as it always did.
bool reindent(QByteArray& document)
{
    QXmlStreamReader reader(document);
    reader.setNamespaceProcessing(false);
    QByteArray result;
    result.reserve(document.size() + document.size() / 4);
    QXmlStreamWriter writer(&result);
    writer.setCodec("UTF-8");
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            if (reader.isStandaloneDocument()
                || (!reader.documentEncoding().isEmpty()
                    && reader.documentEncoding().compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0))
                return false;
            if (!reader.documentVersion().isEmpty())
                writer.writeStartDocument(reader.documentVersion().toString());
            break;
        case QXmlStreamReader::StartElement:
            if (!reader.namespaceDeclarations().isEmpty())
                return false;
            writer.writeStartElement(reader.qualifiedName().toString());
            for (QXmlStreamAttribute const& attribute : reader.attributes())
                writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            break;
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Comment:
            writer.writeComment(reader.text().toString());
            break;
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace() || reader.isCDATA())
                return false;
            break;
        case QXmlStreamReader::EndDocument:
            writer.writeEndDocument();
            break;
        default:
            return false;
        }
    }
    if (reader.hasError())
        return false;
    document = result;
    return true;
}

} // namespace

bool needsUpgrade(int version)
{
    return version <= kSteps[std::size(kSteps) - 1].lastVersion;
}

void adaptOldVersions(int version, QByteArray& document)
{
    // No step applies: only the indentation changes, and a large project should not pay for a tree.
    if (!needsUpgrade(version) && reindent(document))
        return;

    QDomDocument tree;
    QString message;
    int line = 0;
    int column = 0;
    if (!tree.setContent(document, false, &message, &line, &column)) {
        LOG(ERROR) << "Can not parse document XML: " << message.toUtf8().constData();
        LOG(ERROR) << "Error on line: " << line << ", column: " << column;
        return;
    }

    // The last versions are ascending, so once a step applies every later one does too.
    for (Step const& step : kSteps) {
        if (version > step.lastVersion)
            continue;
        // A step lives for its one run only; nothing passes between steps but the tree.
        std::unique_ptr<AbstractAdaptor> adaptor = step.make();
        adaptor->adapt(tree);
    }

    document = tree.toByteArray(4);
}

} // namespace Project
