#pragma once

#include "Device/Output.h"
#include "Film/View.h"

#include <QDialog>

#include <memory>

class FilmAnalyze;
class FilmCompose;
class FilmImport;
class FilmToTimeline;
class QButtonGroup;
class Ui_FilmMaker;

namespace Film {
class Controller;
}
namespace Playback {
class Object;
}
namespace Timeline {
class Object;
}

namespace FilmMaker {

class ExportPage;
class PreviewPage;

// Enables the wizard's step and page buttons from the state of the pipeline.
class ControlsStateHandler : public QObject
{
    Q_OBJECT
public:
    ControlsStateHandler(Ui_FilmMaker* ui, QObject* parent);

    void setImportValid(bool valid);
    void setAnalyzeProgress(int percent);
    void setPreviewValid(bool valid);

    bool importValid() const { return m_importValid; }
    bool analysing() const { return m_analysing; }
    bool previewValid() const { return m_previewValid; }

    // Applies the rules for the workspace's current page.
    void update();

private:
    Ui_FilmMaker* m_ui;
    bool m_importValid = false;
    bool m_analysing = false;
    bool m_previewValid = false;
};

// The film-maker wizard: import, music, preview and export pages over the film pipeline it owns. Its result
// is the export page's choice (2 continue editing, 3 export to a file, 4 upload) or 0 when closed; for 2, 3 and
// 4 the film is already in the editor's timeline.
class FilmMaker : public QDialog, public Film::View
{
    Q_OBJECT
public:
    explicit FilmMaker(QWidget* parent);
    ~FilmMaker() override;

    void setTimeline(Timeline::Object const* timeline);
    void setVideoDevice(Device::Output<Media::Video> const* output);
    void setPlayback(Playback::Object const* playback);

protected:
    bool event(QEvent* event) override;

private:
    void showPage(int index);
    void pageChanged(int index);
    void showDurationText(QWidget* page, QString const& text);

    std::unique_ptr<Film::Controller> m_controller;
    std::unique_ptr<Ui_FilmMaker> m_ui;
    PreviewPage* m_previewPage = nullptr;
    ExportPage* m_exportPage = nullptr;
    std::unique_ptr<FilmImport> m_import;
    std::unique_ptr<FilmAnalyze> m_analyze;
    std::unique_ptr<FilmCompose> m_compose;
    std::unique_ptr<FilmToTimeline> m_toTimeline;
    QButtonGroup* m_steps = nullptr;
    ControlsStateHandler* m_controls = nullptr;
};

} // namespace FilmMaker
