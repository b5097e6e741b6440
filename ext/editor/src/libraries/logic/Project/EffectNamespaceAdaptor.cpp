#include "Project/EffectNamespaceAdaptor.h"

#include "Project/DomUtils.h"

#include <QMap>

namespace Project {

using namespace Dom;

class EffectNamespaceAdaptor::Impl
{
public:
    Impl()
    {
        names.insert(QStringLiteral("VideoEffect"), QStringLiteral("Effect::VideoEffect"));
        names.insert(QStringLiteral("AutoEnhance"), QStringLiteral("Effect::AutoEnhance"));
        char const* const transitions[] = {"FadeInFadeOut", "Crossfade", "KenBurns", "Blur", "OrigamiPleats",
            "OrigamiValley", "OrigamiFlips", "Smear", "BarnDoor", "Circle", "SlidingDoor", "Slide", "Radial",
            "DirectCrossFade", "Wipe", "Matrix", "Ripple", "Snake", "Zoom", "Scale", "Blinds", "Push", "Lens", "Spiral",
            "Disintegrate", "Shatter", "RippleSmooth", "Pinwheel", "Roll", "Twist", "Waterbrush", "Pageturn"};
        for (char const* name : transitions)
            names.insert(QString::fromLatin1(name), QStringLiteral("Transition::") + QString::fromLatin1(name));
    }

    bool parse(QDomDocument& document)
    {
        QDomElement archive;
        if (!findArchive(document, archive))
            return false;
        for (QDomElement const& object : allInside(archive, QStringLiteral("RootObject"))) {
            typed.append(object);
            if (object.attribute(QStringLiteral("type")) == QLatin1String("Predeclarator"))
                valued += allInside(firstInside(object, QStringLiteral("predeclarations")), QStringLiteral("typeName"));
        }
        typed += allInside(archive, QStringLiteral("BaseOfObject"));
        return true;
    }

    void adapt(QDomDocument& document)
    {
        if (!parse(document))
            return;
        rename(typed, QStringLiteral("type"));
        rename(valued, QStringLiteral("value"));
    }

    void rename(QList<QDomElement>& elements, QString const& attribute)
    {
        for (QDomElement& element : elements) {
            auto const found = names.constFind(element.attribute(attribute));
            if (found != names.constEnd() && element.hasAttribute(attribute))
                element.setAttribute(attribute, found.value());
        }
    }

    QList<QDomElement> typed;
    QList<QDomElement> valued;
    QMap<QString, QString> names;
};

EffectNamespaceAdaptor::EffectNamespaceAdaptor()
    : d(std::make_unique<Impl>())
{ }

EffectNamespaceAdaptor::~EffectNamespaceAdaptor() = default;

void EffectNamespaceAdaptor::adapt(QDomDocument& document)
{
    d->adapt(document);
}

} // namespace Project
