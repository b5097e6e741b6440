#include "Bundle/PresetDeserializeHolder.h"

#include "Bundle/BundleDescription.h"
#include "Bundle/DefaultContentExtractor.h"
#include "Bundle/FileContentAdaptor.h"
#include "Bundle/FlatReader.h"
#include "Bundle/ImportPathAdaptor.h"
#include "Bundle/PresetBundle.h"
#include "Project/PresetTypeAdaptor.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/IParser.h"
#include "Serialize/XmlArchive.h"
#include "Settings.h"

#include <glog/logging.h>

#include <QDomDocument>
#include <QXmlStreamReader>

namespace Bundle {

DeserializeHolder::DeserializeHolder(QString const& folder, Serialize::ObjectStorage& storage)
    : m_folder(folder)
    , m_reader(std::make_shared<FlatReader>(folder))
    , m_description(std::make_unique<BundleDescription>(m_reader, createParseRules()))
    , m_extractor(std::make_unique<DefaultContentExtractor>(m_reader))
{
    // A manifest that cannot be read leaves the text empty; the archive reader then finds no root.
    QString const manifest = m_description->manifestFile();
    if (!manifest.isEmpty())
        m_reader->GetContent(manifest, m_text);
    adapt();
    m_parser.reset(Serialize::MakeParser(m_text, *m_extractor, storage));
    m_deserializer.reset(Serialize::IDeserializer::MakeDeserializer(*m_parser));
}

DeserializeHolder::~DeserializeHolder()
{
    m_deserializer.reset();
    m_parser.reset();
}

DeserializeHolder::operator Serialize::IDeserializer&()
{
    return *m_deserializer;
}

namespace {

bool wellFormed(QByteArray const& text)
{
    QXmlStreamReader xml(text);
    while (!xml.atEnd())
        xml.readNext();
    return !xml.hasError();
}

} // namespace

void DeserializeHolder::adapt()
{
    // Most bundles need none of the steps; their text goes to the reader as it is, saving a document
    // built and written again for every preset of a catalogue.
    bool const inlines = m_text.contains("FileContent");
    bool const placeholder = m_text.contains("#DOWNLOADABLE_PATH#");
    bool const old = m_description->bundleVersion() <= 1;
    if (!inlines && !placeholder && !old && wellFormed(m_text))
        return;

    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(m_text, false, &message, &line, &column)) {
        LOG(ERROR) << "Can not parse document XML: " << message.toUtf8().constData();
        LOG(ERROR) << "Error on line: " << line << ", column: " << column;
        return;
    }
    if (inlines)
        FileContentAdaptor(m_folder).adapt(document);
    // The setting is read only for an item that names the folder: most bundles are titles.
    if (placeholder)
        ImportPathAdaptor(Settings::downloadableResourcesPath()).adapt(document);
    if (old)
        PresetTypeAdaptor().adapt(document);
    m_text = document.toByteArray(4);
}

} // namespace Bundle
