#include "StepPhoto.h"

#include "ui_StepPhoto.h"

#include "Dialog.h"
#include "Filesystem.h"
#include "Slideshow/Object.h"
#include "Slideshow/SlideCollectionWidget.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStringList>
#include <QTime>
#include <QToolTip>

namespace {

QTime const kZero(0, 0);

} // namespace

StepPhoto::StepPhoto(Slideshow::Object const* slideshow, QWidget* parent)
    : PubSub::Agent("StepPhoto")
    , QWidget(parent)
    , m_ui(new Ui_StepPhoto)
    , m_slideshow(slideshow)
{
    m_ui->setupUi(this);
    slideshowObserve(slideshow);
    m_ui->slideCollection->setSlideshow(slideshow);

    connect(m_ui->slideDuration, &QTimeEdit::timeChanged, this, &StepPhoto::setDefaultDuration);
    connect(m_ui->buttonAddFile, &QPushButton::clicked, this, &StepPhoto::addFiles);
    connect(m_ui->buttonAddFolder, &QPushButton::clicked, this, &StepPhoto::addFolder);
    connect(m_ui->autoPanAndZoomLabel, &VLabel::clicked, m_ui->autoPanAndZoomCheckBox, &QCheckBox::toggle);
    connect(m_ui->rotateSelected, &QToolButton::clicked, m_ui->slideCollection, &SlideCollectionWidget::rotateSelected);
    connect(m_ui->removeSelected, &QToolButton::clicked, m_ui->slideCollection, &SlideCollectionWidget::removeSelected);
    connect(m_ui->slideCollection, &SlideCollectionWidget::selectionChanged, this, &StepPhoto::updateSelectionButtons);
    connect(m_ui->panAndZoomTipButton, &QToolButton::clicked, this, &StepPhoto::showZoomTip);
}

StepPhoto::~StepPhoto()
{
    // The strip lets go of the slideshow while the page is still whole.
    m_ui->slideCollection->setSlideshow(nullptr);
    if (m_slideshow) {
        Slideshow::Object const* const observed = m_slideshow;
        m_slideshow = nullptr;
        slideshowForget(observed);
    }
    delete m_ui;
}

void StepPhoto::setSupportedFileExtensions(QSet<QString> const& extensions)
{
    m_ui->slideCollection->setSupportedFileExtensions(extensions);
}

bool StepPhoto::autoPanAndZoom() const
{
    return m_ui->autoPanAndZoomCheckBox->isChecked();
}

void StepPhoto::addFiles()
{
    QStringList const chosen = Filesystem::openFiles(1 | 4);
    if (chosen.isEmpty())
        return;
    QStringList const music = Filesystem::musicExtensions();
    QSet<QString> const musicPatterns(music.begin(), music.end());
    QStringList pictures;
    bool warned = false;
    for (QString const& path : chosen) {
        if (musicPatterns.contains(QStringLiteral("*.") + QFileInfo(path).suffix().toLower())) {
            if (!warned) {
                warned = true;
                Dialog::showWarning(QCoreApplication::translate("QWidget", "Wrong file type"),
                    QCoreApplication::translate("QWidget", "You can add music files on step 3 of this master."));
            }
            // Music would only become broken slides here; the music page takes it.
            continue;
        }
        pictures << path;
    }
    if (!pictures.isEmpty())
        m_ui->slideCollection->addFiles(pictures);
}

void StepPhoto::addFolder()
{
    QStringList const files = Filesystem::openDirectoryAllImages();
    if (!files.isEmpty())
        m_ui->slideCollection->addFiles(files);
}

void StepPhoto::setDefaultDuration(QTime const& duration)
{
    if (!m_slideshow)
        return;
    auto edit = Slideshow::Details::ObjectViewBase::change(m_slideshow);
    edit->slideDefaultDuration = kZero.msecsTo(duration);
}

bool StepPhoto::event(QEvent* event)
{
    if (event->type() == QEvent::WindowBlocked)
        m_ui->slideCollection->setEnabled(false);
    else if (event->type() == QEvent::WindowUnblocked)
        m_ui->slideCollection->setEnabled(true);
    return QWidget::event(event);
}

void StepPhoto::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

void StepPhoto::slideshowChanged()
{
    if (!m_slideshow)
        return;
    m_ui->controlPanelFrame->setEnabled(!m_slideshow->slides.empty());
    updateSlideDefaultDuration();
}

void StepPhoto::updateSlideDefaultDuration()
{
    if (!m_slideshow)
        return;
    QSignalBlocker const blocker(m_ui->slideDuration);
    m_ui->slideDuration->setTime(kZero.addMSecs(int(m_slideshow->slideDefaultDuration)));
}

void StepPhoto::showZoomTip()
{
    QStringList const lines = {
        QCoreApplication::translate("QWidget", "Add Zoom In and Zoom Out effects to every slide."),
        QCoreApplication::translate("QWidget", "These effects will be generated randomly."),
        QCoreApplication::translate("QWidget", "Using this option with transitions is highly recomended."),
    };
    QToolTip::showText(QCursor::pos(), lines.join(QLatin1Char('\n')), m_ui->panAndZoomTipButton);
}

void StepPhoto::updateSelectionButtons()
{
    bool const selected = m_ui->slideCollection->hasSelection();
    m_ui->rotateSelected->setEnabled(selected);
    m_ui->removeSelected->setEnabled(selected);
}
