#include "Bundle/ImportPathAdaptor.h"

#include "Project/DomUtils.h"

#include <glog/logging.h>

#include <QDir>
#include <QFileInfo>

using namespace Project::Dom;

namespace {

QString const kPlaceholder = QStringLiteral("#DOWNLOADABLE_PATH#");

// The location with the placeholder replaced, cleaned so that ".." cannot lead out of the folder,
// and empty when it lies outside the folder anyway.
QString locate(QString const& value, QString const& folder)
{
    QString located = value;
    located.replace(kPlaceholder, folder);
    QString const cleaned = QDir::cleanPath(QFileInfo(located).absoluteFilePath());
    QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    if (folder.isEmpty() || !cleaned.startsWith(root)) {
        LOG(WARNING) << "Import location outside the downloadable resources folder dropped: "
                     << located.toUtf8().constData();
        return {};
    }
    return cleaned;
}

} // namespace

ImportPathAdaptor::ImportPathAdaptor(QString const& downloadableFolder)
    : m_folder(downloadableFolder)
{ }

ImportPathAdaptor::~ImportPathAdaptor() = default;

void ImportPathAdaptor::adapt(QDomDocument& document)
{
    QDomElement archive;
    if (!findArchive(document, archive, false))
        return;
    for (QDomElement const& root : allInside(archive, QStringLiteral("RootObject"))) {
        if (root.attribute(QStringLiteral("type")) != QLatin1String("Import::Object"))
            continue;
        QDomElement location = firstInside(root, QStringLiteral("location"));
        QString const value = location.attribute(QStringLiteral("value"));
        // Done in the document, not the text, so that a folder holding &, < or " stays valid XML.
        if (!location.isNull() && value.contains(kPlaceholder))
            location.setAttribute(QStringLiteral("value"), locate(value, m_folder));
    }
}
