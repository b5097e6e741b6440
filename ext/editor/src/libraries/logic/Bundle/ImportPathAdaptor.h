#pragma once

#include "Project/AbstractAdaptor.h"

#include <QString>

// Stock import items name the downloadable-resources folder by the placeholder "#DOWNLOADABLE_PATH#"
// in their location; on loading it is replaced by the folder. A location that then leads outside
// the folder is dropped.
class ImportPathAdaptor : public Project::AbstractAdaptor
{
public:
    explicit ImportPathAdaptor(QString const& downloadableFolder);
    ~ImportPathAdaptor() override;
    void adapt(QDomDocument& document) override;

private:
    QString m_folder;
};
