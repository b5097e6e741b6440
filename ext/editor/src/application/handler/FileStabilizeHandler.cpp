#include "handler/FileStabilizeHandler.h"

#include <QWidget>

FileStabilizeHandler::FileStabilizeHandler(QWidget* parent)
    : QObject(parent)
{ }

FileStabilizeHandler::~FileStabilizeHandler() = default;

void FileStabilizeHandler::retranslate()
{
    ++m_retranslations;
}

void FileStabilizeHandler::keepFiles(QSet<QString> const& files, QString const& projectPath)
{
    m_kept = files;
    m_project = projectPath;
}
