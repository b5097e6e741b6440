#include "gui/FilmMaker/FilmMaker.h"

#include "ui_FilmMaker.h"

#include "gui/FilmMaker/AudioPage.h"
#include "gui/FilmMaker/ExportPage.h"
#include "gui/FilmMaker/FilmAnalyze.h"
#include "gui/FilmMaker/FilmCompose.h"
#include "gui/FilmMaker/FilmController.h"
#include "gui/FilmMaker/FilmImport.h"
#include "gui/FilmMaker/FilmToTimeline.h"
#include "gui/FilmMaker/ImportPage.h"
#include "gui/FilmMaker/PreviewPage.h"

#include "Workaround.h"

#include <QButtonGroup>
#include <QKeyEvent>

namespace FilmMaker {

namespace {

enum Page { ImportIndex = 0, AudioIndex = 1, PreviewIndex = 2, ExportIndex = 3 };

} // namespace

ControlsStateHandler::ControlsStateHandler(Ui_FilmMaker* ui, QObject* parent)
    : QObject(parent)
    , m_ui(ui)
{ }

void ControlsStateHandler::setImportValid(bool valid)
{
    // Every new import result is analysed again before a preview can be trusted.
    m_importValid = valid;
    m_analysing = true;
    m_previewValid = false;
    update();
}

void ControlsStateHandler::setAnalyzeProgress(int percent)
{
    m_analysing = percent != 100;
    m_previewValid = false;
    update();
}

void ControlsStateHandler::setPreviewValid(bool valid)
{
    m_previewValid = valid;
    update();
}

void ControlsStateHandler::update()
{
    int const page = m_ui->workspace->currentIndex();
    bool const ready = !m_analysing && m_previewValid;

    m_ui->importButton->setEnabled(true);
    m_ui->themeButton->setEnabled(m_importValid);
    m_ui->audioButton->setEnabled(m_importValid);
    m_ui->previewButton->setEnabled(m_importValid);
    m_ui->saveShareButton->setEnabled(ready);

    m_ui->prevButton->setVisible(page != ImportIndex);
    m_ui->nextButton->setVisible(page != ExportIndex);
    // The film must be ready before the preview page lets the user on to the export page.
    m_ui->nextButton->setEnabled(m_importValid && !(page == PreviewIndex && !ready));

    m_ui->durationFrame->setVisible(page == ImportIndex || page == AudioIndex);
}

FilmMaker::FilmMaker(QWidget* parent)
    : PubSub::Agent("FilmMaker")
    , QDialog(parent)
    , m_controller(std::make_unique<Film::Controller>())
    , m_ui(std::make_unique<Ui_FilmMaker>())
{
    m_ui->setupUi(this);
    Film::Object const* film = m_controller->film();

    m_import = std::make_unique<FilmImport>(film);
    m_analyze = std::make_unique<FilmAnalyze>(m_import->imported(), film);
    m_compose = std::make_unique<FilmCompose>(m_analyze->analyzed(), film);
    m_toTimeline = std::make_unique<FilmToTimeline>(m_compose->composed(), film);
    m_controller->setRoot(m_analyze->analyzed());

    m_steps = new QButtonGroup(this);
    m_steps->setExclusive(true);
    m_steps->addButton(m_ui->importButton, ImportIndex);
    m_steps->addButton(m_ui->audioButton, AudioIndex);
    m_steps->addButton(m_ui->previewButton, PreviewIndex);
    m_steps->addButton(m_ui->saveShareButton, ExportIndex);

    auto* importPage = new ImportPage(this);
    m_ui->workspace->addWidget(importPage);
    auto* audioPage = new AudioPage(this);
    connect(importPage, &ImportPage::durationTextChangeRequested, this,
        [this, importPage](QString const& text) { showDurationText(importPage, text); });
    connect(audioPage, &AudioPage::durationTextChangeRequested, this,
        [this, audioPage](QString const& text) { showDurationText(audioPage, text); });
    m_ui->workspace->addWidget(audioPage);
    m_previewPage = new PreviewPage(this);
    m_ui->workspace->addWidget(m_previewPage);
    importPage->setTimeline(m_import->imported());
    audioPage->setTimeline(m_import->imported());
    m_previewPage->setFilm(film);
    connect(m_analyze.get(), &FilmAnalyze::progressChanged, m_previewPage, &PreviewPage::handlePrepareProgress);
    m_exportPage = new ExportPage(this);
    connect(m_exportPage, &ExportPage::finish, this, &QDialog::done);
    m_ui->workspace->addWidget(m_exportPage);

    connect(m_steps, &QButtonGroup::idClicked, this, &FilmMaker::showPage);
    connect(m_ui->nextButton, &QPushButton::clicked, this, [this] {
        int const index = m_ui->workspace->currentIndex() + 1;
        showPage(index);
        if (QAbstractButton* step = m_steps->button(index))
            step->setChecked(true);
    });
    connect(m_ui->prevButton, &QPushButton::clicked, this, [this] {
        int const index = m_ui->workspace->currentIndex() - 1;
        showPage(index);
        if (QAbstractButton* step = m_steps->button(index))
            step->setChecked(true);
    });
    connect(m_ui->workspace, &QStackedWidget::currentChanged, this, &FilmMaker::pageChanged);

    Workaround::Ui::apply(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint
        | Qt::WindowCloseButtonHint);

    m_previewPage->setImportTimeline(m_analyze->analyzed());
    m_previewPage->setPreviewTimeline(m_toTimeline->preview());
    m_exportPage->setPreviewTimeline(m_toTimeline->preview());

    m_controls = new ControlsStateHandler(m_ui.get(), this);
    m_controls->update();
    connect(m_import.get(), &FilmImport::timelineValid, m_controls, &ControlsStateHandler::setImportValid);
    connect(m_analyze.get(), &FilmAnalyze::progressChanged, m_controls, &ControlsStateHandler::setAnalyzeProgress);
    connect(m_toTimeline.get(), &FilmToTimeline::timelineValid, m_controls, &ControlsStateHandler::setPreviewValid);
    m_ui->themeButton->hide();
}

FilmMaker::~FilmMaker()
{
    // Pages that still report while they go must not reach the form after it is gone.
    for (int i = 0; i < m_ui->workspace->count(); ++i)
        m_ui->workspace->widget(i)->disconnect(this);
    m_previewPage->setFilm(nullptr);
    // Downstream stages first: each observes the output of the one before it.
    m_toTimeline.reset();
    m_compose.reset();
    m_analyze.reset();
    m_import.reset();
}

void FilmMaker::setTimeline(Timeline::Object const* timeline)
{
    m_exportPage->setExportTimeline(timeline);
}

void FilmMaker::setVideoDevice(Device::Output<Media::Video> const* output)
{
    m_previewPage->setVideoDevice(output);
}

void FilmMaker::setPlayback(Playback::Object const* playback)
{
    m_previewPage->setPlayback(playback);
}

bool FilmMaker::event(QEvent* event)
{
    // The wizard is left only through its export page or the close button.
    if (event->type() == QEvent::KeyPress) {
        int const key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
            return false;
    }
    return QDialog::event(event);
}

void FilmMaker::showPage(int index)
{
    m_ui->workspace->setCurrentIndex(index);
}

void FilmMaker::pageChanged(int index)
{
    m_ui->durationTextLabel->setText(index != ImportIndex ? tr("Audio duration") : tr("Video duration"));
    if (m_controls)
        m_controls->update();
}

void FilmMaker::showDurationText(QWidget* page, QString const& text)
{
    if (m_ui->workspace->currentWidget() == page)
        m_ui->durationLabel->setText(text);
}

} // namespace FilmMaker
