#pragma once

#include "Project/AbstractAdaptor.h"

#include <QString>

// Title presets may keep a text in a file of their bundle ("FileContent"); on loading the text is
// inlined as an ordinary string. Only a regular file inside the bundle folder, of at most 1 MiB, is
// read: anything else leaves the text as it is.
class FileContentAdaptor : public Project::AbstractAdaptor
{
public:
    explicit FileContentAdaptor(QString const& bundleFolder);
    ~FileContentAdaptor() override;
    void adapt(QDomDocument& document) override;

private:
    QString m_folder;
};
