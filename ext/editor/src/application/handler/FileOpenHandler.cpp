#include "handler/FileOpenHandler.h"

FileOpenHandler::FileOpenHandler(QObject* parent)
    : QObject(parent)
{ }

FileOpenHandler::~FileOpenHandler() = default;
