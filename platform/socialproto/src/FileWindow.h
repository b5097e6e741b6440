#pragma once

#include <QFile>
#include <QIODevice>

namespace Vorlix::Social::Detail {

// A read-only, seekable view of [start, start + length) of a file, so that one piece of a large file is sent
// straight from disk without being held in memory.
class FileWindow : public QIODevice
{
public:
    FileWindow(QString const& path, qint64 start, qint64 length)
        : m_file(path)
        , m_start(start)
        , m_length(length)
    { }

    bool open(OpenMode mode) override
    {
        if ((mode & WriteOnly) || !m_file.open(QIODevice::ReadOnly) || !m_file.seek(m_start))
            return false;
        return QIODevice::open(mode | Unbuffered);
    }

    void close() override
    {
        m_file.close();
        QIODevice::close();
    }

    bool isSequential() const override
    {
        return false;
    }

    qint64 size() const override
    {
        return m_length;
    }

    bool seek(qint64 pos) override
    {
        if (pos < 0 || pos > m_length || !m_file.seek(m_start + pos))
            return false;
        return QIODevice::seek(pos);
    }

    bool atEnd() const override
    {
        return m_file.pos() >= m_start + m_length;
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        qint64 const left = m_start + m_length - m_file.pos();
        if (left <= 0)
            return -1;
        // A file that shrank under us is an error, not an endless wait for bytes that never come.
        qint64 const read = m_file.read(data, qMin(maxSize, left));
        return read > 0 ? read : -1;
    }

    qint64 writeData(char const*, qint64) override
    {
        return -1;
    }

private:
    QFile m_file;
    qint64 m_start;
    qint64 m_length;
};

} // namespace Vorlix::Social::Detail
