#pragma once

// Helpers of the upgrade tests: archive documents written out in full, compared element for element.

#include "Project/AbstractAdaptor.h"
#include "Project/AdaptOldVersions.h"
#include "Project/ArchiveUtils.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/IParser.h"
#include "Serialize/ISerializable.h"
#include "Serialize/LocalContentExtractor.h"
#include "Serialize/ObjectStorage.h"
#include "Serialize/XmlArchive.h"

#include <testsupport/LogLines.h>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <QDomDocument>
#include <QDomElement>
#include <QMap>
#include <QStringList>

#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace UpgradeTest {

inline QDomDocument parse(QString const& xml)
{
    QDomDocument document;
    QString message;
    int line = 0;
    EXPECT_TRUE(document.setContent(xml, false, &message, &line)) << message.toStdString() << " at line " << line;
    return document;
}

namespace Details {
inline QString describe(QDomElement const& element)
{
    QStringList attributes;
    QDomNamedNodeMap const map = element.attributes();
    for (int i = 0; i < map.count(); ++i)
        attributes.append(map.item(i).nodeName() + QStringLiteral("=\"") + map.item(i).nodeValue() + QLatin1Char('"'));
    attributes.sort();
    return QLatin1Char('<') + element.tagName() + QLatin1Char(' ') + attributes.join(QLatin1Char(' '))
        + QLatin1Char('>');
}

inline QString ownText(QDomElement const& element)
{
    QString text;
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isText() || node.isCDATASection())
            text += node.nodeValue();
    }
    return text.trimmed();
}

inline bool compare(
    QDomElement const& actual, QDomElement const& expected, QString const& path, std::string& difference)
{
    QString const here = path + QLatin1Char('/') + describe(expected);
    if (describe(actual) != describe(expected) || ownText(actual) != ownText(expected)) {
        difference = "at " + here.toStdString() + "\n  found " + describe(actual).toStdString();
        return false;
    }
    QDomElement a = actual.firstChildElement();
    QDomElement e = expected.firstChildElement();
    for (; !a.isNull() && !e.isNull(); a = a.nextSiblingElement(), e = e.nextSiblingElement()) {
        if (!compare(a, e, here, difference))
            return false;
    }
    if (!a.isNull() || !e.isNull()) {
        difference = "at " + here.toStdString() + "\n  "
            + (a.isNull() ? "missing " + describe(e).toStdString() : "extra " + describe(a).toStdString());
        return false;
    }
    return true;
}
} // namespace Details

// Same elements, attributes and texts in the same order; attribute order and indentation do not count.
inline ::testing::AssertionResult sameTree(QDomDocument const& actual, QString const& expectedXml)
{
    QDomDocument const expected = parse(expectedXml);
    std::string difference;
    if (Details::compare(actual.documentElement(), expected.documentElement(), QString(), difference))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << difference << "\nwhole document:\n" << actual.toString(1).toStdString();
}

// One predeclaration entry as the archive writes it.
inline QString entry(
    int index, qint64 record, QString const& type, qint64 oid, qint64 poid, QList<qint64> const& refs = {})
{
    QString refItems;
    int refIndex = 0;
    for (qint64 const ref : refs)
        refItems += QStringLiteral(R"(<Item type="Item" index="%1"><Data type="ObjectRef" value="%2"/></Item>)")
                        .arg(++refIndex)
                        .arg(ref);
    return QStringLiteral(R"(<Item type="Item" index="%1"><Data type="Predeclare" objectId="%2">)"
                          R"(<typeName type="String" value="%3"/><oid type="ObjectRef" value="%4"/>)"
                          R"(<poid type="ObjectRef" value="%5"/><refs type="Array" size="%6">%7</refs></Data></Item>)")
        .arg(QString::number(index), QString::number(record), type, QString::number(oid), QString::number(poid),
            QString::number(refs.size()), refItems);
}

// An archive: the predeclarator (object 1) with size entries, then the objects, then the root reference.
// Objects a step adds come after the root reference (tail).
inline QString archive(
    int size, QString const& entries, QString const& objects, qint64 root = 0, QString const& tail = QString())
{
    return QStringLiteral(R"(<Archive><RootObject type="Predeclarator" objectId="1">)"
                          R"(<predeclarations type="Array" size="%1">%2</predeclarations></RootObject>)"
                          R"(%3<RootRef type="ObjectRef" value="%4"/>%5</Archive>)")
        .arg(QString::number(size), entries, objects, QString::number(root), tail);
}

// A real field as the archive writes it.
inline QString real(QString const& name, double value)
{
    return QStringLiteral(R"(<%1 type="double" value="%2" binaryData="%3"/>)")
        .arg(name, QString::number(value, 'g', 6), Archive::serializeValue(value));
}

template <class Adaptor> QDomDocument adapted(QString const& before)
{
    QDomDocument document = parse(before);
    Adaptor adaptor;
    adaptor.adapt(document);
    return document;
}

// The error lines logged while it lives.
class ErrorLog : public Klipwerk::Test::LogLines
{
public:
    std::vector<std::string> lines() const { return linesFrom(google::GLOG_ERROR); }

    // How many error lines are `line` exactly.
    int count(std::string const& line) const
    {
        int found = 0;
        for (std::string const& each : lines())
            found += each == line ? 1 : 0;
        return found;
    }
};

// A project read after it was brought up to date: its root record and the storage of the strings and
// pictures its records point to, which lives as long as the root does.
struct Upgraded
{
    Serialize::ObjectStorage storage;
    std::unique_ptr<Serialize::ISerializable> root;
};

// The archive text of a project of `version` brought up to date and read; no error may be logged on the way.
inline std::unique_ptr<Upgraded> loadUpgraded(QByteArray text, int version)
{
    ErrorLog const log;
    Project::adaptOldVersions(version, text);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    QMap<QString, QByteArray> const noContent;
    Serialize::LocalContentExtractor extractor(noContent);
    auto upgraded = std::make_unique<Upgraded>();
    std::unique_ptr<Serialize::IParser> const parser(Serialize::MakeParser(text, extractor, upgraded->storage));
    Serialize::ISerializable* root = nullptr;
    {
        std::unique_ptr<Serialize::IDeserializer> const reader(Serialize::IDeserializer::MakeDeserializer(*parser));
        *reader& root;
    }
    upgraded->root.reset(root);
    return upgraded;
}

} // namespace UpgradeTest
