#include "BodyOutline.h"

#include "ArchiveTestRecords.h"

namespace BodyOutline {

QString objectId(Serialize::ISerializable const& record)
{
    return QString::number(record.id);
}

namespace {

int headerIndex(QStringList const& lines, Serialize::ISerializable const& record)
{
    QString const suffix = QStringLiteral(" objectId=") + objectId(record);
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(QStringLiteral("  RootObject ")) && lines[i].endsWith(suffix))
            return i;
    }
    return -1;
}

} // namespace

QStringList body(QByteArray const& bytes, Serialize::ISerializable const& record)
{
    QStringList const lines = ArchiveTest::outline(bytes);
    int const start = headerIndex(lines, record);
    QStringList result;
    if (start < 0)
        return result;
    for (int i = start + 1; i < lines.size() && lines[i].startsWith(QStringLiteral("    ")); ++i)
        result << lines[i].mid(4);
    return result;
}

QStringList bodyOf(Serialize::ISerializable const& record)
{
    return body(ArchiveTest::write(&record), record);
}

QString header(QByteArray const& bytes, Serialize::ISerializable const& record)
{
    QStringList const lines = ArchiveTest::outline(bytes);
    int const index = headerIndex(lines, record);
    return index < 0 ? QString() : lines[index].trimmed();
}

} // namespace BodyOutline
