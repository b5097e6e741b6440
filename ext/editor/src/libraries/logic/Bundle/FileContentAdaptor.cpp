#include "Bundle/FileContentAdaptor.h"

#include "Bundle/FlatReader.h"
#include "Project/DomUtils.h"

#include <QByteArray>

using namespace Project::Dom;

namespace {
// A title's text, not a document: a larger file is not one, and the reader's checks keep it to
// the bundle's own regular files.
qint64 const kMaxFileContentBytes = 1024 * 1024;
} // namespace

FileContentAdaptor::FileContentAdaptor(QString const& bundleFolder)
    : m_folder(bundleFolder)
{ }

FileContentAdaptor::~FileContentAdaptor() = default;

void FileContentAdaptor::adapt(QDomDocument& document)
{
    QDomElement archive;
    if (!findArchive(document, archive, false))
        return;
    Bundle::FlatReader const reader(m_folder, kMaxFileContentBytes);
    for (QDomElement const& preset : allInside(archive, QStringLiteral("RootObject"))) {
        if (preset.attribute(QStringLiteral("type")) != QLatin1String("Overlay::Preset"))
            continue;
        for (QDomElement const& item :
            allInside(firstInside(preset, QStringLiteral("items")), QStringLiteral("Item"))) {
            QDomElement text = firstInside(item, QStringLiteral("text"));
            if (text.attribute(QStringLiteral("type")) != QLatin1String("FileContent"))
                continue;
            QByteArray bytes;
            if (!reader.GetContent(text.attribute(QStringLiteral("value")), bytes))
                continue;
            int const end = bytes.indexOf('\0');
            text.setAttribute(QStringLiteral("type"), QStringLiteral("String"));
            text.setAttribute(QStringLiteral("value"), QString::fromUtf8(end < 0 ? bytes : bytes.left(end)));
        }
    }
}
