#include "Project/StabilizationAdaptor.h"

#include "Project/ArchiveScan.h"
#include "Project/ArchiveUtils.h"
#include "Project/DomUtils.h"
#include "Stabilization/Object.h"
#include "Types/String.h"

#include <QMap>

namespace Project {

using namespace Dom;

// --- StabilizationAdaptor ---

class StabilizationAdaptor::Impl
{
public:
    bool parse(QDomDocument& document)
    {
        if (!scan.read(document, {QStringLiteral("Timeline::Clip"), QStringLiteral("File")}, false))
            return false;
        for (QDomElement const& file : scan.ofType(QStringLiteral("File")))
            files.insert(file.attribute(QStringLiteral("objectId")), file);
        return true;
    }

    void adapt(QDomDocument& document)
    {
        if (!parse(document))
            return;
        for (QDomElement& clip : scan.ofType(QStringLiteral("Timeline::Clip"))) {
            // Media files are matched by the exact text of their ids, as the old reader did.
            QString const fileId = firstInside(clip, QStringLiteral("file")).attribute(QStringLiteral("value"));
            auto const file = files.constFind(fileId);
            QString const path = file == files.constEnd()
                ? QString()
                : firstInside(file.value(), QStringLiteral("path")).attribute(QStringLiteral("value"));
            if (path.isEmpty())
                continue;
            QDomElement field = makeValue(document, QStringLiteral("pathOriginal"), QStringLiteral("StringPtr"), path);
            field.setAttribute(QStringLiteral("isNull"), QStringLiteral("0"));
            clip.appendChild(field);
        }
    }

    ArchiveScan scan;
    QMap<QString, QDomElement> files;
};

StabilizationAdaptor::StabilizationAdaptor()
    : d(std::make_unique<Impl>())
{ }

StabilizationAdaptor::~StabilizationAdaptor() = default;

void StabilizationAdaptor::adapt(QDomDocument& document)
{
    d->adapt(document);
}

// --- TwoPassStabilizationAdaptor ---

class TwoPassStabilizationAdaptor::Impl
{
public:
    void adapt(QDomDocument& document)
    {
        if (!scan.read(document, {QStringLiteral("Timeline::Clip")}))
            return;
        for (QDomElement& clip : scan.objects) {
            QDomElement const stabilized = firstInside(clip, QStringLiteral("pathStabilized"));
            QDomElement const original = firstInside(clip, QStringLiteral("pathOriginal"));
            QString const stabilizedPath = stabilized.attribute(QStringLiteral("value"));
            QString const originalPath = original.attribute(QStringLiteral("value"));
            QString const duration
                = firstInside(clip, QStringLiteral("sourceDuration")).attribute(QStringLiteral("value"));
            if (!stabilizedPath.isEmpty() && !originalPath.isEmpty() && !duration.isEmpty()) {
                Types::String const stabilizedText(stabilizedPath);
                Types::String const originalText(originalPath);
                Stabilization::Object object;
                object.pathStabilized = &stabilizedText;
                object.pathOriginal = &originalText;
                object.sourceDurationOriginal = Archive::extractValue(duration, qint64(0));
                qint64 const id = addStabilizationObject(document, object);
                clip.appendChild(makeValue(
                    document, QStringLiteral("stabilization"), QStringLiteral("ObjectRef"), QString::number(id)));
            }
            // Clip records of later versions have no path fields of their own.
            clip.removeChild(stabilized);
            clip.removeChild(original);
        }
    }

    qint64 addStabilizationObject(QDomDocument& document, Stabilization::Object const& object)
    {
        // The predeclaration gives the object its id.
        qint64 const id = Archive::addPredeclaration(
            scan.predeclarations, document, QStringLiteral("Stabilization::Object"), 0, scan.lastId, -1, {});
        QDomElement element = makeObject(
            document, QStringLiteral("RootObject"), QStringLiteral("Stabilization::Object"), QString::number(id));
        QString const i32 = QStringLiteral("int32_t");
        QString const i64 = QStringLiteral("int64_t");
        element.appendChild(makeValue(document, QStringLiteral("shakiness"), i32, QString::number(object.shakiness)));
        element.appendChild(makeValue(document, QStringLiteral("accuracy"), i32, QString::number(object.accuracy)));
        element.appendChild(makeValue(document, QStringLiteral("stepsize"), i32, QString::number(object.stepsize)));
        element.appendChild(makeValue(document, QStringLiteral("smoothing"), i32, QString::number(object.smoothing)));
        element.appendChild(
            makeValue(document, QStringLiteral("optzoom"), i32, QString::number(static_cast<int>(object.optzoom))));
        element.appendChild(makeValue(
            document, QStringLiteral("sourcePositionOriginal"), i64, QString::number(object.sourcePositionOriginal)));
        element.appendChild(makeValue(
            document, QStringLiteral("sourceDurationOriginal"), i64, QString::number(object.sourceDurationOriginal)));
        auto path = [&](char const* name, Types::String const* text) {
            QDomElement field = makeValue(document, QString::fromLatin1(name), QStringLiteral("StringPtr"),
                text ? static_cast<QString const&>(*text) : QString());
            field.setAttribute(QStringLiteral("isNull"), QStringLiteral("0"));
            element.appendChild(field);
        };
        path("pathOriginal", object.pathOriginal);
        path("pathStabilized", object.pathStabilized);
        scan.archive.appendChild(element);
        return id;
    }

    ArchiveScan scan;
};

TwoPassStabilizationAdaptor::TwoPassStabilizationAdaptor()
    : d(std::make_unique<Impl>())
{ }

TwoPassStabilizationAdaptor::~TwoPassStabilizationAdaptor() = default;

void TwoPassStabilizationAdaptor::adapt(QDomDocument& document)
{
    d->adapt(document);
}

} // namespace Project
