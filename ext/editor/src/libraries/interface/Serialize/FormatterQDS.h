#pragma once

#include "Serialize/IFormatter.h"
#include "Serialize/XMLHelper.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace Serialize {
class IContentReceiver;
}

// Writes the archive XML: one element per value or marker, named by the pending key. The text is
// built by hand straight into the bytes (UTF-8, four-space indent, attributes escaped as a
// standard XML stream writer does), which keeps autosaves of large projects short.
class FormatterQDS : public Serialize::IFormatter
{
public:
    FormatterQDS(QByteArray& bytes, Serialize::IContentReceiver& receiver);
    ~FormatterQDS() override;

    void write(void const* pointer) override;
    void write(bool const& value) override;
    void write(int const& value) override;
    void write(unsigned int const& value) override;
    void write(long long const& value) override;
    void write(unsigned long long const& value) override;
    void write(double const& value) override;
    void write(std::string const& value) override;
    void write(Types::String const* value) override;
    void write(Types::Image const* value) override;
    void write(Types::Blob const* value) override;
    void write(Serialize::Name const& name) override;
    void write(Serialize::BodyStart const& start) override;
    void write(Serialize::BodyEnd const& end) override;
    void write(Serialize::ObjectRef const& ref) override;
    void write(Serialize::ArrayStart const& start) override;
    void write(Serialize::ArrayEnd const& end) override;
    void write(Serialize::ItemStart const& start) override;
    void write(Serialize::ItemEnd const& end) override;

private:
    // The element name for the next element: the pending key (consumed), else fallback.
    QByteArray takeName(QByteArray const& fallback);

    void startElement(QByteArray const& name, bool empty);
    void endElement();
    void closeStartTag();
    void indent(int level);
    void attribute(char const* name, int nameSize, char const* value, int valueSize);
    void escapedAttribute(char const* name, int nameSize, QString const& value);
    void escapedAttribute(char const* name, int nameSize, std::string const& value);
    template <class T> void scalar(char const* type, int typeSize, T value);

    QByteArray& m_bytes;
    Serialize::IContentReceiver& m_receiver;
    QByteArray m_pendingKey;
    std::vector<QByteArray> m_open;
    bool m_inStartTag = false;
    bool m_inEmptyElement = false;
    bool m_lastWasStart = false;
    XMLHelper::KeyCache<QByteArray> m_keys;
};
