#include "ImportPage.h"

#include "ui_ImportPage.h"

#include "FilmMaker/ClipCollectionWidget.h"

#include "Filesystem.h"
#include "Format.h"

#include "Media/File.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "TrackTypes/TrackType.h"

#include <QFileInfo>
#include <QToolButton>

namespace FilmMaker {

namespace {

constexpr int VIDEO_KIND = 1;
constexpr int IMAGE_KIND = 4;

} // namespace

ImportPage::ImportPage(QWidget* parent)
    : PubSub::Agent("FilmMaker::ImportPage")
    , AbstractPage(parent)
    , m_ui(std::make_unique<Ui_ImportPage>())
{
    m_ui->setupUi(this);
    for (QString const& pattern : Filesystem::pictureExtensions() + Filesystem::videoExtensions())
        m_acceptedExtensions.insert(pattern);
    m_ui->clipCollection->setSupportedFileExtensions(m_acceptedExtensions);

    connect(m_ui->buttonAddFile, &QToolButton::clicked, this, &ImportPage::addFiles);
    connect(m_ui->buttonAddFolder, &QToolButton::clicked, this, &ImportPage::addFolder);
    connect(m_ui->clipCollection, &ClipCollectionWidget::selectionChanged, this, &ImportPage::updateDeleteButton);
    connect(m_ui->deleteButton, &QToolButton::clicked, m_ui->clipCollection, &ClipCollectionWidget::removeSelected);
    m_ui->deleteButton->setEnabled(false);
}

ImportPage::~ImportPage()
{
    m_ui->clipCollection->setTimeline(nullptr);
    if (m_timeline)
        timelineForget(m_timeline);
}

ClipCollectionWidget* ImportPage::clipCollection() const
{
    return m_ui->clipCollection;
}

void ImportPage::setTimeline(Timeline::Object const* timeline)
{
    m_ui->clipCollection->setTimeline(timeline);
    if (m_timeline) {
        Timeline::Object const* previous = m_timeline;
        m_timeline = nullptr;
        timelineForget(previous);
    }
    m_timeline = timeline;
    if (timeline)
        timelineObserve(timeline);
}

QString ImportPage::totalText() const
{
    long long total = 0;
    if (m_timeline) {
        for (Timeline::Clip const* clip : m_timeline->clipsAt(TrackTypes::MainVideo)) {
            if (!clip->broken && !clip->unlimitedDuration && clip->file && clip->file->isOpened)
                total += clip->sourceDuration;
        }
    }
    return Format::formatFull(total, false);
}

void ImportPage::showEvent(QShowEvent* event)
{
    emit durationTextChangeRequested(totalText());
    AbstractPage::showEvent(event);
}

void ImportPage::timelineChanged(Timeline::Object const*, Timeline::Object const*)
{
    emit durationTextChangeRequested(totalText());
}

void ImportPage::addFiles()
{
    m_ui->clipCollection->addFiles(Filesystem::openFiles(VIDEO_KIND | IMAGE_KIND));
}

void ImportPage::addFolder()
{
    QStringList accepted;
    for (QString const& path : Filesystem::openDirectory()) {
        QString const pattern = QStringLiteral("*.") + QFileInfo(path).suffix().toLower();
        if (m_acceptedExtensions.contains(pattern))
            accepted.append(path);
    }
    m_ui->clipCollection->addFiles(accepted);
}

void ImportPage::updateDeleteButton()
{
    m_ui->deleteButton->setEnabled(m_ui->clipCollection->hasSelection());
}

} // namespace FilmMaker
