#pragma once

// Helpers for the tests of model records: default bodies by archive type name, ids masked.

#include "BodyOutline.h"

#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <QRegularExpression>
#include <QStringList>

#include <memory>
#include <string>

namespace RecordBodies {

// Object ids vary from run to run; "objectId=*" stands for any of them.
inline QStringList masked(QStringList lines)
{
    static QRegularExpression const id(QStringLiteral("objectId=\\d+"));
    for (QString& line : lines)
        line.replace(id, QStringLiteral("objectId=*"));
    return lines;
}

inline QStringList maskedBodyOf(Serialize::ISerializable const& record)
{
    return masked(BodyOutline::bodyOf(record));
}

struct DefaultBody
{
    char const* name;
    QStringList body;
};

// The record the registry creates under the name, or null (the test then fails on it).
inline std::unique_ptr<Serialize::ISerializable> create(char const* name)
{
    return std::unique_ptr<Serialize::ISerializable>(Serialize::ObjectFactory().CreateObject(name));
}

// Nine lines of a "Types::Transform" body holding the identity, indented by `indent` spaces.
inline QStringList identityMatrixLines(int indent)
{
    QString const pad(indent, QLatin1Char(' '));
    QString const one = QStringLiteral(" type=double value=1 binaryData=P/AAAAAAAAA=");
    QString const zero = QStringLiteral(" type=double value=0 binaryData=AAAAAAAAAAA=");
    return {pad + "m11" + one, pad + "m12" + zero, pad + "m13" + zero, pad + "m21" + zero, pad + "m22" + one,
        pad + "m23" + zero, pad + "m31" + zero, pad + "m32" + zero, pad + "m33" + one};
}

// Lets a test read back a record that the registry does not know, for as long as it lives.
template <class T> class TemporaryRegistration
{
public:
    explicit TemporaryRegistration(char const* name)
        : m_name(name)
    {
        Serialize::ObjectFactory().RegisterType(name, &m_creator);
    }
    ~TemporaryRegistration() { Serialize::ObjectFactory().UnregisterType(m_name); }
    TemporaryRegistration(TemporaryRegistration const&) = delete;
    TemporaryRegistration& operator=(TemporaryRegistration const&) = delete;

private:
    struct Creator : Serialize::BaseCreator
    {
        Serialize::ISerializable* CreateObject() const override { return new T; }
    };
    char const* m_name;
    Creator m_creator;
};

} // namespace RecordBodies
