#include "Project/PenEnableAdaptor.h"

#include "Project/DomUtils.h"

#include <QStringList>

namespace Project {

using namespace Dom;

class PenEnableAdaptor::Impl
{
public:
    bool parse(QDomDocument& document)
    {
        QDomElement archive;
        if (!findArchive(document, archive))
            return false;
        for (QString const& name : penFields) {
            for (QDomElement const& pen : allInside(archive, name)) {
                if (pen.attribute(QStringLiteral("type")) == QLatin1String("Types::Pen")
                    && firstInside(pen, QStringLiteral("enabled")).isNull())
                    pens.append(pen);
            }
        }
        return !pens.isEmpty();
    }

    void adapt(QDomDocument& document)
    {
        if (!parse(document))
            return;
        for (QDomElement& pen : pens) {
            QDomElement const width = firstInside(pen, QStringLiteral("width"));
            // Compared as text, as the old reader did: only a literal "0" means no outline.
            bool const enabled = !width.isNull() && width.attribute(QStringLiteral("value")) != QLatin1String("0");
            pen.appendChild(makeValue(document, QStringLiteral("enabled"), QStringLiteral("bool"),
                enabled ? QStringLiteral("1") : QStringLiteral("0")));
        }
    }

    QStringList const penFields {QStringLiteral("outline")};
    QList<QDomElement> pens;
};

PenEnableAdaptor::PenEnableAdaptor()
    : d(std::make_unique<Impl>())
{ }

PenEnableAdaptor::~PenEnableAdaptor() = default;

void PenEnableAdaptor::adapt(QDomDocument& document)
{
    d->adapt(document);
}

} // namespace Project
