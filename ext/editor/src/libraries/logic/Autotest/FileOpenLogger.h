#pragma once

#include "Autotest/ResultLogger.h"
#include "Media/FileOpenFailedNotification.h"
#include "PubSub/Subscriber.h"
#include "Timeline/FileEngine.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <map>

namespace Autotest {

// The file-opening log: a header when the output is set, a line per analysed file, and the failed
// files with their errors and the totals when the logger is destroyed.
class FileOpenLogger : public ResultLogger,
                       public PubSub::Subscriber<Timeline::FileAddingNotification,
                           Timeline::UserFileAnalyzedNotification, Media::FileOpenFailedNotification>
{
public:
    struct FileStatus
    {
        QString path;
        bool failed = false;
        QStringList errors;
    };

    FileOpenLogger();
    ~FileOpenLogger() override;

    void setOutput(Types::String const* path, LogSettings const& settings) override;
    bool succeeded() const override;

    void notify(Timeline::FileAddingNotification const& message) override;
    void notify(Timeline::UserFileAnalyzedNotification const& message) override;
    void notify(Media::FileOpenFailedNotification const& message) override;

private:
    void write(QString const& text);

    QFile m_file;
    std::map<Media::File const*, FileStatus> m_files;
};

} // namespace Autotest
