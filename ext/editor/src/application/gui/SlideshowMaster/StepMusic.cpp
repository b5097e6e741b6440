#include "StepMusic.h"

#include "AudioListDelegate.h"
#include "AudioListModel.h"
#include "ui_StepMusic.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Container.h"
#include "EditorCollection/GlobalItem.h"
#include "Filesystem.h"
#include "Settings.h"
#include "Translation/Translator.h"
#include "Types/String.h"
#include "imports/Registrator.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSignalBlocker>
#include <QTime>
#include <QTimer>

namespace {

int const AUDIO_FILES = 2; // the audio group of the file dialog

} // namespace

StepMusic::StepMusic(Slideshow::Object* slideshow, QWidget* parent)
    : PubSub::Agent("StepMusic")
    , QWidget(parent)
    , ui(new Ui::StepMusic)
    , m_answers(new QButtonGroup(this))
    , m_sampleRecheck(new QTimer(this))
{
    ui->setupUi(this);
    ui->minSlideDuration->setCurrentSectionIndex(2);
    m_answers->setExclusive(true);
    m_answers->addButton(ui->yesBitDetectionButton, -1);
    m_answers->addButton(ui->noBitDetectionButton, -1);
    connect(m_answers, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
        &StepMusic::adjustSlidesToBeats);
    connect(ui->addAudioButton, &QPushButton::clicked, this, QOverload<>::of(&StepMusic::addFiles));
    connect(ui->minSlideDuration, &QTimeEdit::timeChanged, this, &StepMusic::setMinSlideDuration);
    connect(ui->vorlixTracksCombobox, QOverload<int>::of(&QComboBox::activated), this, &StepMusic::selectVorlixSample);

    m_sampleRecheck->setObjectName(QStringLiteral("sampleRecheckTimer"));
    m_sampleRecheck->setSingleShot(true);
    m_sampleRecheck->setTimerType(Qt::CoarseTimer);
    m_sampleRecheck->setInterval(SAMPLE_RECHECK_MS);
    connect(m_sampleRecheck, &QTimer::timeout, this, &StepMusic::updateAudioSamples);

    m_model = new AudioListModel(ui->audioListView);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &StepMusic::openAudioEditors);
    connect(
        ui->audioListView, &AudioListView::filesAdded, this, QOverload<QStringList const&>::of(&StepMusic::addFiles));

    // Observing shows the slideshow's settings at once.
    Slideshow::Details::ObjectViewBase::observe(slideshow);

    ui->audioListView->setModel(m_model);
    ui->audioListView->setItemDelegate(new AudioListDelegate(this));
    m_model->setSlideshow(slideshow);

    // The collection answers while the request is dispatched.
    subscribeAll(typeid(Import::Object).name());
    CollectionRequests::publish(EditorCollection::GetCollectionRequest<Import::Object>(
        EditorCollection::globalItem<Import::Object>(), EditorCollection::CollectionID::IMPORTS));
    unsubscribeAll(typeid(Import::Object).name());

    updateAudioSamples();
}

StepMusic::~StepMusic()
{
    delete ui;
}

void StepMusic::notify(EditorCollection::GetCollectionNotification<Import::Object> const& notification)
{
    EditorCollection::Container<Import::Object> const* container = notification.container;
    if (!container)
        return;
    for (Import::Object const* item : container->items) {
        if (!container->hasCategory(item, Import::SAMPLE_MUSIC))
            continue;
        QString const location = QString::fromStdString(item->location);
        m_samples[QFileInfo(location).baseName()] = item;
    }
}

void StepMusic::addFiles()
{
    addFiles(Filesystem::openFiles(AUDIO_FILES));
}

void StepMusic::addFiles(QStringList const& files)
{
    Slideshow::Object const* target = slideshow();
    if (!target)
        return;
    for (QString const& file : files) {
        Types::String const path(file);
        Slideshow::View::publish(Slideshow::AudioAddRequest(target, &path, -1));
    }
}

void StepMusic::selectVorlixSample(int index)
{
    QString const location = ui->vorlixTracksCombobox->itemData(index, Qt::UserRole).toString();
    // No entry, no file: an empty path would only make a broken track.
    if (!location.isEmpty())
        addFiles(QStringList {location});
    ui->vorlixTracksCombobox->clearFocus();
}

void StepMusic::updateAudioSamples()
{
    QString const folder = Settings::downloadableResourcesPath() + Settings::stockMusicPath();
    QSet<QString> present;
    for (QFileInfo const& entry : QDir(folder).entryInfoList(QDir::Files, QDir::Unsorted))
        present.insert(entry.baseName());

    VComboBox* combo = ui->vorlixTracksCombobox;
    combo->clear();
    bool missing = false;
    for (auto it = m_samples.cbegin(); it != m_samples.cend(); ++it) {
        QString const& key = it.key();
        if (!present.contains(key)) {
            missing = true;
            continue;
        }
        combo->addItem(key, key);
        int const entry = combo->findData(key, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        combo->setItemText(entry, Translator::translate(it.value()->tag));
        combo->setItemData(entry, QString::fromStdString(it.value()->location), Qt::UserRole);
    }
    // Samples still being downloaded turn up on a later round.
    if (missing)
        m_sampleRecheck->start();
}

void StepMusic::setMinSlideDuration(QTime const& duration)
{
    Slideshow::Object const* target = slideshow();
    if (!target)
        return;
    auto chain = Slideshow::Details::ObjectViewBase::change(target);
    chain->slideMinDuration = QTime(0, 0).msecsTo(duration);
}

void StepMusic::adjustSlidesToBeats(QAbstractButton* button)
{
    Slideshow::Object const* target = slideshow();
    if (!target)
        return;
    auto chain = Slideshow::Details::ObjectViewBase::change(target);
    chain->adjustSlidesToBeats = button == ui->yesBitDetectionButton;
}

void StepMusic::openAudioEditors(QModelIndex const&, int start, int end)
{
    for (int row = start; row <= end; ++row)
        ui->audioListView->openPersistentEditor(m_model->index(row, 0, QModelIndex()));
}

bool StepMusic::event(QEvent* event)
{
    // Leaving the page for another step silences the preview.
    if (event->type() == QEvent::Hide && m_model)
        m_model->stop();
    return QWidget::event(event);
}

void StepMusic::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        ui->minSlideDuration->setCurrentSectionIndex(2);
    }
    QWidget::changeEvent(event);
}

void StepMusic::slideshowChanged()
{
    updateMinSlideDuration();
    updateAdjustingSlidesToBeats();
}

Slideshow::Object const* StepMusic::slideshow() const
{
    auto const& known = Slideshow::Details::ObjectViewBase::knownObjects();
    return known.empty() ? nullptr : known.begin()->first;
}

void StepMusic::updateMinSlideDuration()
{
    Slideshow::Object const* shown = slideshow();
    if (!shown)
        return;
    QSignalBlocker const blocker(ui->minSlideDuration);
    ui->minSlideDuration->setTime(QTime(0, 0).addMSecs(static_cast<int>(shown->slideMinDuration)));
}

void StepMusic::updateAdjustingSlidesToBeats()
{
    Slideshow::Object const* shown = slideshow();
    QSignalBlocker const blocker(m_answers);
    bool const hasMusic = shown && !shown->audios.empty();
    QAbstractButton* yes = ui->yesBitDetectionButton;
    QAbstractButton* no = ui->noBitDetectionButton;

    ui->enableBeatDetectionLabel->setEnabled(hasMusic);
    yes->setEnabled(hasMusic);
    no->setEnabled(hasMusic);
    // Without music neither answer may show a check: a button that is not checkable is unchecked, and
    // a group that is not exclusive lets both be.
    if (hasMusic) {
        yes->setCheckable(true);
        no->setCheckable(true);
        m_answers->setExclusive(true);
    } else {
        m_answers->setExclusive(false);
        yes->setCheckable(false);
        no->setCheckable(false);
    }
    if (shown && shown->adjustSlidesToBeats)
        yes->setChecked(true);
    else
        no->setChecked(true);

    bool const askShortest = hasMusic && !no->isChecked();
    ui->shortestSlideLabel->setEnabled(askShortest);
    ui->minSlideDurationLabel->setEnabled(askShortest);
    ui->minSlideDuration->setEnabled(askShortest);
}
