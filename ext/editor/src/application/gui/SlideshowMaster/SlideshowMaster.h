#pragma once

#include "gui/StandInDialog.h"

#include <QSet>
#include <QString>

class SlideshowBuilder;

// The slideshow wizard. Not built yet.
class SlideshowMaster : public StandInDialog
{
    Q_OBJECT
public:
    explicit SlideshowMaster(QWidget* parent);

    void setBuilder(SlideshowBuilder* builder) { m_builder = builder; }
    void setSupportedFileExtensions(QSet<QString> const& extensions) { m_extensions = extensions; }

private:
    SlideshowBuilder* m_builder = nullptr;
    QSet<QString> m_extensions;
};
