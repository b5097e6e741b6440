#pragma once

#include "gui/FilmMaker/AbstractPage.h"

#include <memory>

class QButtonGroup;
class Ui_ExportPage;

namespace FilmMaker {

// The wizard's last page: the three ways out with the finished film. Each first copies the film from the
// preview timeline into the editor's timeline, then reports the choice (2 edit, 3 export, 4 upload).
class ExportPage : public AbstractPage
{
    Q_OBJECT
public:
    enum Choice : int { Edit = 2, Export = 3, Upload = 4 };

    explicit ExportPage(QWidget* parent = nullptr);
    ~ExportPage() override;

    void setPreviewTimeline(Timeline::Object const* timeline) { m_previewTimeline = timeline; }
    void setExportTimeline(Timeline::Object const* timeline) { m_exportTimeline = timeline; }

signals:
    void finish(int id);

private:
    void choose(int id);

    std::unique_ptr<Ui_ExportPage> ui;
    QButtonGroup* m_buttons = nullptr;
    Timeline::Object const* m_exportTimeline = nullptr;
    Timeline::Object const* m_previewTimeline = nullptr;
};

} // namespace FilmMaker
