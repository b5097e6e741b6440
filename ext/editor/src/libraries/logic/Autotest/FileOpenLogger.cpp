#include "Autotest/FileOpenLogger.h"

#include "Timeline/Object.h"
#include "Types/String.h"

#include <cstdio>
#include <typeinfo>

namespace Autotest {

namespace {

QString const kRule(69, QLatin1Char('/'));

} // namespace

FileOpenLogger::FileOpenLogger()
    : PubSub::Agent("Autotest::FileOpenLogger")
{
    subscribeAll(typeid(Timeline::Object).name());
}

FileOpenLogger::~FileOpenLogger()
{
    unsubscribeAll(typeid(Timeline::Object).name());
    QString text = kRule + QLatin1Char('\n');
    int opened = 0;
    for (auto const& entry : m_files) {
        FileStatus const& status = entry.second;
        if (!status.failed) {
            ++opened;
            continue;
        }
        text += status.path + QLatin1Char('\n');
        for (QString const& error : status.errors)
            text += error + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    int const total = int(m_files.size());
    text += QStringLiteral("\nTotal : %1\nOpened: %2\nFailed: %3\n\nTest result: %4\n")
                .arg(total)
                .arg(opened)
                .arg(total - opened)
                .arg(opened == total ? QStringLiteral("SUCCESS") : QStringLiteral("FAILED"));
    text += kRule + QLatin1Char('\n');
    write(text);
    m_file.close();
}

void FileOpenLogger::setOutput(Types::String const* path, LogSettings const& settings)
{
    if (path) {
        m_file.close();
        m_file.setFileName(*path);
        QIODevice::OpenMode const mode = QIODevice::Text
            | (settings.testFlag(LogSetting::LogClear) ? QIODevice::WriteOnly | QIODevice::Truncate
                                                       : QIODevice::WriteOnly | QIODevice::Append);
        m_file.open(mode);
    }
    write(kRule + QStringLiteral("\nTest type: Check file opening\n\n"));
}

bool FileOpenLogger::succeeded() const
{
    for (auto const& entry : m_files) {
        if (entry.second.failed)
            return false;
    }
    return true;
}

void FileOpenLogger::notify(Timeline::FileAddingNotification const& message)
{
    if (!message.file)
        return;
    FileStatus& status = m_files[message.file];
    status = FileStatus {message.file->path ? QString(*message.file->path) : QString(), false, {}};
    if (!isSubscribed(message.file))
        subscribe(message.file);
}

void FileOpenLogger::notify(Timeline::UserFileAnalyzedNotification const& message)
{
    Media::File const* file = message.object;
    auto it = m_files.find(file);
    if (!file || it == m_files.end())
        return;
    it->second.failed = file->isFailed;
    if (file->isOpened)
        write(it->second.path + QStringLiteral(" - opened\n"));
    else if (file->isFailed)
        write(it->second.path + QStringLiteral(" - FAILED\n"));
}

void FileOpenLogger::notify(Media::FileOpenFailedNotification const& message)
{
    Media::File const* file = message.object;
    auto it = m_files.find(file);
    if (!file || it == m_files.end())
        return;
    it->second.failed = file->isFailed;
    for (Vorlix::Proc::ProcessingError const& error : message.errors)
        it->second.errors << QString::fromUtf8(error.description().c_str());
}

void FileOpenLogger::write(QString const& text)
{
    QByteArray const bytes = text.toUtf8();
    if (m_file.isOpen()) {
        m_file.write(bytes);
        m_file.flush();
    }
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace Autotest
