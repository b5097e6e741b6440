#include "Bundle/PresetWriter.h"

#include "Bundle/IContentWriter.h"
#include "Bundle/PresetBundle.h"
#include "Bundle/WriteVersionsFile.h"

#include <QByteArray>

namespace Bundle {

namespace {
int const kPresetVersion = 2;
}

PresetWriter::PresetWriter(std::shared_ptr<IContentWriter> const& writer)
    : AbstractContentReceiver(writer)
    , m_writer(writer)
    , m_rules(createParseRules())
{
    WriteVersionsFile(kPresetVersion, m_writer, m_rules);
}

PresetWriter::~PresetWriter() = default;

void PresetWriter::AddPresetContent(QByteArray const& bytes)
{
    m_writer->AddContent(m_rules.manifestName, bytes);
}

QString PresetWriter::GenerateImageUuid(Types::Image const*)
{
    return QStringLiteral("preview");
}

QString PresetWriter::GenerateBlobUuid(Types::Blob const*)
{
    return QString();
}

} // namespace Bundle
