#include "gui/SlideshowMaster/SlideshowMaster.h"

#include "ui_SlideshowMaster.h"

#include "Format.h"
#include "Workaround.h"
#include "gui/SlideshowMaster/SlideshowBuilder.h"
#include "gui/SlideshowMaster/SlideshowFileOpenHandler.h"
#include "gui/SlideshowMaster/StepFinish.h"
#include "gui/SlideshowMaster/StepMusic.h"
#include "gui/SlideshowMaster/StepPhoto.h"
#include "gui/SlideshowMaster/StepTransition.h"

#include "libApplication/AlertBox.h"

#include <QButtonGroup>
#include <QKeyEvent>

namespace {

enum Page : int { PhotoPage = 0, TransitionPage = 1, MusicPage = 2, FinishPage = 3 };

} // namespace

SlideshowMaster::SlideshowMaster(QWidget* parent)
    : PubSub::Agent("SlideshowMaster")
    , QDialog(parent)
    , m_ui(std::make_unique<Ui_SlideshowMaster>())
{
    m_ui->setupUi(this);

    m_fileOpenHandler = std::make_unique<SlideshowFileOpenHandler>(nullptr);
    auto* slideshow = new Slideshow::Object;
    slideshow->slideDefaultDuration = 4000;
    slideshow->slideMinDuration = 2000;
    slideshow->transitionMaxDuration = 2000;
    slideshow->slideshowDuration = 0;
    slideshow->audioTotalDuration = 0;
    slideshow->transitionPack = Transition::NoTransitions;
    slideshow->adjustSlidesToBeats = true;
    m_slideshow = slideshow;
    // The slideshow controller owns the record from here on; its answer reaches slideshowChanged() at once.
    Slideshow::Details::ObjectViewBase::doAdd(slideshow, false);
    if (!slideshowIsObserved(slideshow))
        // No slideshow controller took it; the wizard keeps it to the end.
        m_unowned.reset(slideshow);
    m_fileOpenHandler->setSlideshow(m_slideshow);

    m_steps = new QButtonGroup(this);
    m_steps->setExclusive(true);
    m_steps->addButton(m_ui->buttonPhoto);
    m_steps->addButton(m_ui->buttonTransition);
    m_steps->addButton(m_ui->buttonMusic);
    connect(m_ui->buttonPhoto, &QToolButton::clicked, this, &SlideshowMaster::gotoPhotos);
    connect(m_ui->buttonTransition, &QToolButton::clicked, this, &SlideshowMaster::gotoTransitions);
    connect(m_ui->buttonMusic, &QToolButton::clicked, this, &SlideshowMaster::gotoMusic);
    connect(m_ui->buttonFinish, &QPushButton::clicked, this, &SlideshowMaster::accept);

    m_photo = new StepPhoto(m_slideshow, m_ui->workSpace);
    m_transition = new StepTransition(m_slideshow, m_ui->workSpace);
    m_music = new StepMusic(const_cast<Slideshow::Object*>(m_slideshow), m_ui->workSpace);
    m_finish = new StepFinish(m_ui->workSpace);
    m_ui->workSpace->insertWidget(PhotoPage, m_photo);
    m_ui->workSpace->insertWidget(TransitionPage, m_transition);
    m_ui->workSpace->insertWidget(MusicPage, m_music);
    m_ui->workSpace->insertWidget(FinishPage, m_finish);
    connect(m_ui->workSpace, &QStackedWidget::currentChanged, this, &SlideshowMaster::updateControls);
    m_ui->workSpace->setCurrentIndex(PhotoPage);

    Workaround::Ui::apply(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint
        | Qt::WindowCloseButtonHint);
    slideshowChanged();
}

SlideshowMaster::~SlideshowMaster()
{
    // The working slideshow never outlives the wizard; what stays is what the builder wrote.
    if (m_slideshow && slideshowIsObserved(m_slideshow))
        Slideshow::Details::ObjectViewBase::doRemove(m_slideshow);
    m_fileOpenHandler.reset();
    m_builder.reset();
    if (m_unowned) {
        // The pages observe it: they go first.
        delete m_ui->workSpace;
        m_unowned.reset();
    }
}

void SlideshowMaster::setBuilder(SlideshowBuilder* builder)
{
    if (m_builder.get() == builder)
        return;
    m_builder.reset(builder);
    if (builder)
        connect(builder, &SlideshowBuilder::progress, m_finish, &StepFinish::changeProgress);
}

void SlideshowMaster::setSupportedFileExtensions(QSet<QString> const& extensions)
{
    m_photo->setSupportedFileExtensions(extensions);
}

void SlideshowMaster::gotoPhotos()
{
    m_ui->workSpace->setCurrentIndex(PhotoPage);
}

void SlideshowMaster::gotoTransitions()
{
    m_ui->workSpace->setCurrentIndex(TransitionPage);
}

void SlideshowMaster::gotoMusic()
{
    m_ui->workSpace->setCurrentIndex(MusicPage);
}

void SlideshowMaster::updateControls()
{
    m_ui->slidesAddedStaticLabel->setText(tr("Files added:"));
    // Slides whose files failed count too: they are still in the slideshow.
    m_ui->slidesAddedLabel->setText(QString::number(m_slideshow ? m_slideshow->slides.size() : 0));
}

void SlideshowMaster::slideshowChanged()
{
    updateDuration(m_slideshow ? m_slideshow->slideshowDuration : 0);
    updateControls();
    bool const hasSlides = m_slideshow && !m_slideshow->slides.empty();
    m_ui->buttonTransition->setEnabled(hasSlides);
    m_ui->buttonMusic->setEnabled(hasSlides);
    m_ui->informationFrame->setEnabled(hasSlides);
}

void SlideshowMaster::updateDuration(long long duration)
{
    QString text = Format::timeMs(duration);
    if (duration != 0 && m_slideshow && !m_slideshow->audios.empty()) {
        if (m_slideshow->adjustSlidesToBeats)
            text = tr("adjusted to audio beats");
        else
            text += ", "
                + (m_slideshow->audioTotalDuration > duration ? tr("music trimmed to slide length")
                                                              : tr("music looped to slide length"));
    }
    m_ui->slideshowDurationLabel->setText(text);
}

void SlideshowMaster::accept()
{
    m_ui->buttonFinish->setEnabled(false);
    m_ui->stepFrame->setEnabled(false);
    m_ui->workSpace->setCurrentIndex(FinishPage);
    if (!m_builder) {
        QDialog::accept();
        return;
    }
    m_builder->setAutoPanAndZoom(m_photo->autoPanAndZoom());
    m_builder->build(m_slideshow);
    if (m_builder->state() != SlideshowBuilder::Done) {
        QDialog::accept();
        return;
    }
    m_finish->setSlideshowCreated();
    m_created = true;
    updateDuration(m_builder->totalDuration());
    m_ui->buttonFinish->setText(tr("OK"));
    m_ui->buttonFinish->setEnabled(true);
    disconnect(m_ui->buttonFinish, nullptr, this, nullptr);
    connect(m_ui->buttonFinish, &QPushButton::clicked, this, [this] { QDialog::accept(); });
}

void SlideshowMaster::reject()
{
    if (!m_builder || m_builder->state() != SlideshowBuilder::Running) {
        QDialog::reject();
        return;
    }
    m_builder->pause();
    QMessageBox::StandardButton const answer = Vorlix::App::AlertBox(0, QString(),
        tr("Are you sure? Slideshow will be lost!"), QMessageBox::Close | QMessageBox::Cancel, this)
                                                   .Exec();
    if (answer == QMessageBox::Cancel)
        m_builder->resume();
    else
        // build() returns inside accept(), which closes the wizard.
        m_builder->abort();
}

bool SlideshowMaster::event(QEvent* event)
{
    // The wizard is left only through Finish or the close button.
    if (event->type() == QEvent::KeyPress) {
        int const key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
            return false;
    }
    return QDialog::event(event);
}

void SlideshowMaster::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        if (m_created)
            m_ui->buttonFinish->setText(tr("OK"));
        updateControls();
    }
    QDialog::changeEvent(event);
}
