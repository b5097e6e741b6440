#include "Bundle/WriteVersionsFile.h"

#include "Bundle/DescriptionParseRules.h"
#include "Bundle/IContentWriter.h"

#include <QByteArray>
#include <QXmlStreamWriter>

namespace Bundle {

void WriteVersionsFile(int version, std::shared_ptr<IContentWriter> const& writer, DescriptionParseRules const& rules)
{
    QByteArray bytes;
    {
        QXmlStreamWriter xml(&bytes);
        xml.setAutoFormatting(true);
        xml.setCodec("UTF-8");
        xml.writeStartDocument(QStringLiteral("1.0"));
        xml.writeStartElement(rules.rootElement);
        xml.writeStartElement(rules.itemElement);
        xml.writeAttribute(rules.fileAttribute, rules.manifestName);
        xml.writeAttribute(rules.versionAttribute, QString::number(version));
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndDocument();
    }
    writer->AddContent(rules.descriptorName, bytes);
}

} // namespace Bundle
