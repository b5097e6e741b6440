#pragma once

#include <QString>

// Element and attribute names of the object archive, shared by the XML formatter and parser.
struct XmlStringHolder
{
    static XmlStringHolder const& instance();

    QString const archive {QStringLiteral("Archive")};
    QString const rootObject {QStringLiteral("RootObject")};
    QString const rootRef {QStringLiteral("RootRef")};
    QString const type {QStringLiteral("type")};
    QString const value {QStringLiteral("value")};
    QString const binaryData {QStringLiteral("binaryData")};
    QString const ref {QStringLiteral("ref")};
    QString const objectId {QStringLiteral("objectId")};
    QString const size {QStringLiteral("size")};
    QString const isNull {QStringLiteral("isNull")};
    QString const item {QStringLiteral("Item")};
    QString const index {QStringLiteral("index")};
};
