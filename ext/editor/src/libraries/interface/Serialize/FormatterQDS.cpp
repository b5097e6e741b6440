#include "Serialize/FormatterQDS.h"

#include "Serialize/IContentReceiver.h"
#include "Serialize/XmlArchive.h"
#include "Serialize/XmlStringHolder.h"
#include "Types/Blob.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <stdexcept>

namespace {
XmlStringHolder const& names()
{
    return XmlStringHolder::instance();
}

// An unpaired surrogate makes the UTF-8 writer fail for the rest of the document, losing every
// record after it; it is written as the replacement character instead.
QString withPairedSurrogates(QString const& text)
{
    int const size = text.size();
    QString result;
    for (int i = 0; i < size; ++i) {
        QChar const c = text.at(i);
        if (!c.isSurrogate())
            continue;
        bool const paired = c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate();
        if (paired) {
            ++i;
            continue;
        }
        if (result.isNull())
            result = text;
        result[i] = QChar::ReplacementCharacter;
    }
    return result.isNull() ? text : result;
}
} // namespace

FormatterQDS::FormatterQDS(QByteArray& bytes, Serialize::IContentReceiver& receiver)
    : m_writer(&bytes)
    , m_receiver(receiver)
{
    m_writer.setAutoFormatting(true);
    m_writer.setAutoFormattingIndent(4);
    m_writer.setCodec("UTF-8");
    m_writer.writeStartDocument();
    m_writer.writeStartElement(names().archive);
}

FormatterQDS::~FormatterQDS()
{
    m_writer.writeEndDocument();
}

QString FormatterQDS::takeName(QString const& fallback)
{
    if (m_pendingKey.isEmpty())
        return fallback;
    QString name;
    name.swap(m_pendingKey);
    return name;
}

template <class T> void FormatterQDS::writeScalar(T const& value)
{
    m_writer.writeEmptyElement(takeName(QString()));
    m_writer.writeAttribute(names().type, XMLHelper::Type2TypeName<T>());
    m_writer.writeAttribute(names().value, XMLHelper::Value2String(value));
}

void FormatterQDS::write(void const*)
{
    throw std::logic_error("this method can not be called");
}

void FormatterQDS::write(bool const& value)
{
    writeScalar(value);
}

void FormatterQDS::write(int const& value)
{
    writeScalar(value);
}

void FormatterQDS::write(unsigned int const& value)
{
    writeScalar(value);
}

void FormatterQDS::write(long long const& value)
{
    writeScalar(value);
}

void FormatterQDS::write(unsigned long long const& value)
{
    writeScalar(value);
}

void FormatterQDS::write(double const& value)
{
    writeScalar(value);
    m_writer.writeAttribute(names().binaryData, XMLHelper::DoubleToBinary(value));
}

void FormatterQDS::write(std::string const& value)
{
    writeScalar(value);
}

void FormatterQDS::write(Types::String const* value)
{
    m_writer.writeEmptyElement(takeName(QString()));
    m_writer.writeAttribute(names().type, XMLHelper::Type2TypeName<Types::String const*>());
    m_writer.writeAttribute(names().isNull, XMLHelper::Value2String(value == nullptr));
    if (value)
        m_writer.writeAttribute(names().value, withPairedSurrogates(*value));
}

void FormatterQDS::write(Types::Image const* value)
{
    QString const& ref = m_receiver.PutImage(value);
    m_writer.writeEmptyElement(takeName(QString()));
    m_writer.writeAttribute(names().type, XMLHelper::Type2TypeName<Types::Image const*>());
    m_writer.writeAttribute(names().ref, ref);
}

void FormatterQDS::write(Types::Blob const* value)
{
    QString const& ref = m_receiver.PutBlob(value);
    m_writer.writeEmptyElement(takeName(QString()));
    m_writer.writeAttribute(names().type, XMLHelper::Type2TypeName<Types::Blob const*>());
    m_writer.writeAttribute(names().ref, ref);
}

void FormatterQDS::write(Serialize::Name const& name)
{
    m_pendingKey = m_keys.get(name.key, [](char const* key) { return QString::fromUtf8(key); });
}

void FormatterQDS::write(Serialize::BodyStart const& start)
{
    m_writer.writeStartElement(takeName(names().rootObject));
    m_writer.writeAttribute(names().type, QString::fromUtf8(start.typeName));
    m_writer.writeAttribute(names().objectId, XMLHelper::Value2String(*start.id));
}

void FormatterQDS::write(Serialize::BodyEnd const&)
{
    m_writer.writeEndElement();
}

void FormatterQDS::write(Serialize::ObjectRef const& ref)
{
    m_writer.writeEmptyElement(takeName(names().rootRef));
    m_writer.writeAttribute(names().type, XMLHelper::Type2TypeName<Serialize::ObjectRef>());
    m_writer.writeAttribute(names().value, XMLHelper::Value2String(ref.id));
}

void FormatterQDS::write(Serialize::ArrayStart const& start)
{
    m_writer.writeStartElement(takeName(QString()));
    m_writer.writeAttribute(names().type, XMLHelper::Type2TypeName<Serialize::ArrayStart>());
    m_writer.writeAttribute(names().size, XMLHelper::Value2String(start.size));
}

void FormatterQDS::write(Serialize::ArrayEnd const&)
{
    m_writer.writeEndElement();
}

void FormatterQDS::write(Serialize::ItemStart const& start)
{
    m_pendingKey.clear();
    m_writer.writeStartElement(names().item);
    m_writer.writeAttribute(names().type, XMLHelper::Type2TypeName<Serialize::ItemStart>());
    m_writer.writeAttribute(names().index, XMLHelper::Value2String(start.index));
}

void FormatterQDS::write(Serialize::ItemEnd const&)
{
    m_writer.writeEndElement();
}

namespace Serialize {

IFormatter* MakeFormatter(QByteArray& bytes, IContentReceiver& receiver)
{
    return new FormatterQDS(bytes, receiver);
}

} // namespace Serialize
