#pragma once

#include "Serialize/IFormatter.h"
#include "Serialize/XMLHelper.h"

#include <QXmlStreamWriter>

namespace Serialize {
class IContentReceiver;
}

// Writes the archive XML: one element per value or marker, named by the pending key.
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
    QString takeName(QString const& fallback);
    template <class T> void writeScalar(T const& value);

    QString m_pendingKey;
    QXmlStreamWriter m_writer;
    Serialize::IContentReceiver& m_receiver;
    XMLHelper::KeyCache<QString> m_keys;
};
