#include "gui/ExportDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

#include <corebase/ScopedFunctionCall.h>
#include <formatconf/IFormatCodec.h>
#include <formatconf/IFormatFile.h>
#include <formatconf/IPreset.h>
#include <libVQtUtil/Formatting.h>
#include <libVQtUtil/PathOperations.h>
#include <libVQtUtil/WidgetTweaks.h>

#include "Autotest/View.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Dialog.h"
#include "Export/DestinationProvider.h"
#include "Export/PresetProvider.h"
#include "ExportDialogAutotester.h"
#include "ExportResultDialog.h"
#include "Filesystem.h"
#include "Format.h"
#include "ProjectSettingsDialog.h"
#include "PubSub/Publisher.h"
#include "SharingWidget.h"
#include "Statistics/Notifications.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "TranscodingDialog.h"
#include "VComboBox.h"
#include "Workaround.h"

namespace Export {

std::string const AUDIO_TAG = "format_general_audio";
std::string const SHARING_TAG = "format_online";
std::map<ExportTab, std::string> const exportTabs = {{VideoTab, "format_general_video"}, {AudioTab, AUDIO_TAG},
    {TvTab, "device_tvs"}, {DevicesTab, "device_mobile"}, {OnlineTab, SHARING_TAG}};

} // namespace Export

// Publishes the one notification of a closed settings dialog.
class ExportDialog::StatisticsHelper : public PubSub::Publisher<Statistics::ExportAdvancedApplied>
{
public:
    StatisticsHelper()
        : PubSub::Agent("ExportDialog::StatisticsHelper")
    { }
};

namespace {

QFrame* line(QWidget* parent, char const* name, QFrame::Shape shape, char const* delimiter)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(shape);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setProperty("delimeter", QString::fromLatin1(delimiter));
    return frame;
}

// The buttons carry no text; without a picture from the style sheet they show the style's standard one, so
// that the five tabs can be told apart.
QToolButton* tabButton(QWidget* parent, char const* name, char const* event, QStyle::StandardPixmap picture)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(picture, nullptr, button));
    button->setIconSize(QSize(32, 32));
    button->setCheckable(true);
    button->setProperty("styleHint", QStringLiteral("navigation"));
    button->setProperty("statisticsEvent", QString::fromLatin1(event));
    return button;
}

QLabel* label(QWidget* parent, char const* name)
{
    auto* result = new QLabel(parent);
    result->setObjectName(QString::fromLatin1(name));
    return result;
}

// The kind's codec id of the preset's first stream of that kind that names one.
std::string codecIdOf(Vorlix::Conf::IPreset const& preset, char const* type, char const* codecKey)
{
    using Vorlix::Conf::IPreset;
    for (int index = 0; index < preset.GetStreamCount(); ++index) {
        Vorlix::Core::Property const stream = preset.GetStream(index);
        Vorlix::Core::Property const* kind = stream.FindChild(IPreset::KEY_TYPE_ID);
        if (!kind || kind->GetString().value_or(std::string()) != type)
            continue;
        Vorlix::Core::Property const* codec = stream.FindChild(codecKey);
        Vorlix::Core::Property const* id = codec ? codec->FindChild(Vorlix::Conf::IFormatCodec::TAG_CODEC_ID) : nullptr;
        std::string const text = id ? id->GetString().value_or(std::string()) : std::string();
        if (!text.empty())
            return text;
    }
    return {};
}

std::string codecIdOf(Vorlix::Core::Property const& tree)
{
    Vorlix::Core::Property const* id = tree.FindChild(Vorlix::Conf::IFormatCodec::TAG_CODEC_ID);
    return id ? id->GetString().value_or(std::string()) : std::string();
}

QString sizeText(long long bytes)
{
    return Vorlix::Util::FormatFileSize(bytes, -1, 0, 1000);
}

} // namespace

void Ui_ExportDialog::setupUi(QDialog* dialog)
{
    dialog->setObjectName(QStringLiteral("ExportDialog"));
    dialog->resize(877, 459);
    auto* dialogLayout = new QVBoxLayout(dialog);
    dialogLayout->setContentsMargins(16, 16, 16, 16);
    globalFrame = new QFrame(dialog);
    globalFrame->setObjectName(QStringLiteral("globalFrame"));
    dialogLayout->addWidget(globalFrame);
    auto* globalLayout = new QHBoxLayout(globalFrame);
    globalLayout->setSpacing(0);
    globalLayout->setContentsMargins(0, 0, 0, 0);

    // The tab column, in the order of the buttons on screen.
    auto* navigation = new QVBoxLayout();
    navigation->setSpacing(0);
    saveAsVideoButton = tabButton(globalFrame, "saveAsVideoButton", "VIDEO_TAB_CLICKED", QStyle::SP_MediaPlay);
    saveOnlyAudioButton = tabButton(globalFrame, "saveOnlyAudioButton", "AUDIO_TAB_CLICKED", QStyle::SP_MediaVolume);
    saveForMobileDevicesButton
        = tabButton(globalFrame, "saveForMobileDevicesButton", "DEVICES_TAB_CLICKED", QStyle::SP_DriveFDIcon);
    saveForTVsButton = tabButton(globalFrame, "saveForTVsButton", "TV_TAB_CLICKED", QStyle::SP_DesktopIcon);
    uploadOnlineButton = tabButton(globalFrame, "uploadOnlineButton", "YOUTUBE_TAB_CLICKED", QStyle::SP_ArrowUp);
    QToolButton* buttons[]
        = {saveAsVideoButton, saveOnlyAudioButton, saveForMobileDevicesButton, saveForTVsButton, uploadOnlineButton};
    QFrame** verticals[] = {&vLine0, &vLine1, &vLine2, &vLine3, &vLine4};
    QFrame** horizontals[] = {&hLine0, &hLine1, &hLine2, &hLine3};
    char const* verticalNames[] = {"vLine0", "vLine1", "vLine2", "vLine3", "vLine4"};
    char const* horizontalNames[] = {"hLine0", "hLine1", "hLine2", "hLine3"};
    for (int i = 0; i < 5; ++i) {
        auto* row = new QHBoxLayout();
        row->addWidget(buttons[i]);
        *verticals[i] = line(globalFrame, verticalNames[i], QFrame::VLine, "vertical");
        (*verticals[i])->setProperty("styleHint", QStringLiteral("normal"));
        row->addWidget(*verticals[i]);
        navigation->addLayout(row);
        if (i < 4) {
            *horizontals[i] = line(globalFrame, horizontalNames[i], QFrame::HLine, "horizontal");
            navigation->addWidget(*horizontals[i]);
        }
    }
    globalLayout->addLayout(navigation);

    contentWidget = new QStackedWidget(globalFrame);
    contentWidget->setObjectName(QStringLiteral("contentWidget"));
    globalLayout->addWidget(contentWidget);

    generalPage = new QWidget();
    generalPage->setObjectName(QStringLiteral("generalPage"));
    auto* generalLayout = new QHBoxLayout(generalPage);
    generalLayout->setContentsMargins(0, 0, 0, 0);
    presetList = new QListView(generalPage);
    presetList->setObjectName(QStringLiteral("presetList"));
    presetList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    generalLayout->addWidget(presetList);
    vLine6 = line(generalPage, "vLine6", QFrame::VLine, "vertical");
    vLine6->setFrameShadow(QFrame::Plain);
    vLine6->setProperty("styleHint", QStringLiteral("normal"));
    generalLayout->addWidget(vLine6);
    infoFrame = new QFrame(generalPage);
    infoFrame->setObjectName(QStringLiteral("infoFrame"));
    infoFrame->setLineWidth(0);
    generalLayout->addWidget(infoFrame);

    gridLayout = new QGridLayout(infoFrame);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(16);
    gridLayout->setVerticalSpacing(24);
    gridLayout->setContentsMargins(32, 33, 24, 24);
    gridLayout->setRowStretch(7, 1);
    gridLayout->setColumnStretch(1, 1);

    labelTitle = label(infoFrame, "labelTitle");
    gridLayout->addWidget(labelTitle, 0, 0);
    titleLineEdit = new QLineEdit(infoFrame);
    titleLineEdit->setObjectName(QStringLiteral("titleLineEdit"));
    gridLayout->addWidget(titleLineEdit, 0, 1, 1, 2);
    labelTitle->setBuddy(titleLineEdit);

    labelSaveTo = label(infoFrame, "labelSaveTo");
    gridLayout->addWidget(labelSaveTo, 1, 0);
    destination = new VComboBox(infoFrame);
    destination->setObjectName(QStringLiteral("destination"));
    destination->setEditable(true);
    destination->setProperty("widePopupEnabled", true);
    gridLayout->addWidget(destination, 1, 1);
    browseButton = new QPushButton(infoFrame);
    browseButton->setObjectName(QStringLiteral("browseButton"));
    gridLayout->addWidget(browseButton, 1, 2);
    labelSaveTo->setBuddy(destination);

    gridLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0, 1, 3);

    labelQuality = label(infoFrame, "labelQuality");
    gridLayout->addWidget(labelQuality, 3, 0);
    qualityWidget = new QWidget(infoFrame);
    qualityWidget->setObjectName(QStringLiteral("qualityWidget"));
    auto* qualityLayout = new QHBoxLayout(qualityWidget);
    qualityLayout->setSpacing(11);
    qualityLayout->setContentsMargins(0, 0, 0, 0);
    qualityGood = new QRadioButton(qualityWidget);
    qualityGood->setObjectName(QStringLiteral("qualityGood"));
    qualityGood->setChecked(true);
    qualityBetter = new QRadioButton(qualityWidget);
    qualityBetter->setObjectName(QStringLiteral("qualityBetter"));
    qualityBest = new QRadioButton(qualityWidget);
    qualityBest->setObjectName(QStringLiteral("qualityBest"));
    qualityLayout->addWidget(qualityGood);
    qualityLayout->addWidget(qualityBetter);
    qualityLayout->addWidget(qualityBest);
    qualityLayout->addStretch();
    gridLayout->addWidget(qualityWidget, 3, 1, 1, 2);

    labelResolution = label(infoFrame, "labelResolution");
    gridLayout->addWidget(labelResolution, 4, 0);
    labelSettingsValue = label(infoFrame, "labelSettingsValue");
    gridLayout->addWidget(labelSettingsValue, 4, 1, 1, 2);

    labelEstimatedSize = label(infoFrame, "labelEstimatedSize");
    gridLayout->addWidget(labelEstimatedSize, 5, 0);
    auto* sizeRow = new QHBoxLayout();
    sizeRow->setSpacing(16);
    labelEstimatedSizeValue = label(infoFrame, "labelEstimatedSizeValue");
    sizeRow->addWidget(labelEstimatedSizeValue);
    vLine5 = line(infoFrame, "vLine5", QFrame::VLine, "vertical");
    sizeRow->addWidget(vLine5);
    labelDuration = label(infoFrame, "labelDuration");
    sizeRow->addWidget(labelDuration);
    labelDurationValue = label(infoFrame, "labelDurationValue");
    sizeRow->addWidget(labelDurationValue);
    sizeRow->addStretch();
    gridLayout->addLayout(sizeRow, 5, 1, 1, 2);

    auto* settingsRow = new QHBoxLayout();
    settingsButton = new QPushButton(infoFrame);
    settingsButton->setObjectName(QStringLiteral("settingsButton"));
    settingsRow->addWidget(settingsButton);
    settingsRow->addStretch();
    gridLayout->addLayout(settingsRow, 6, 0, 1, 3);

    gridLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 7, 0, 1, 3);

    auto* bottomRow = new QHBoxLayout();
    bottomRow->setSpacing(24);
    errorFrame = new QFrame(infoFrame);
    errorFrame->setObjectName(QStringLiteral("errorFrame"));
    errorFrame->setFrameShape(QFrame::StyledPanel);
    errorFrame->setFrameShadow(QFrame::Raised);
    auto* errorLayout = new QHBoxLayout(errorFrame);
    errorLayout->setContentsMargins(21, 11, 21, 11);
    error = label(errorFrame, "error");
    error->setTextFormat(Qt::RichText);
    error->setWordWrap(true);
    error->setProperty("format", QStringLiteral("<p style=\"color: #E86E59\">%1</p>"));
    errorLayout->addWidget(error);
    bottomRow->addWidget(errorFrame, 1);
    auto* exportColumn = new QVBoxLayout();
    exportColumn->addStretch();
    exportButton = new QPushButton(infoFrame);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    exportColumn->addWidget(exportButton);
    bottomRow->addLayout(exportColumn);
    gridLayout->addLayout(bottomRow, 8, 0, 1, 3);
    contentWidget->addWidget(generalPage);

    sharingPage = new QWidget();
    sharingPage->setObjectName(QStringLiteral("sharingPage"));
    auto* sharingLayout = new QVBoxLayout(sharingPage);
    sharingLayout->setContentsMargins(0, 0, 0, 0);
    contentWidget->addWidget(sharingPage);

    retranslateUi(dialog);
    QObject::connect(exportButton, SIGNAL(clicked()), dialog, SLOT(accept()));
    for (QRadioButton* quality : {qualityGood, qualityBetter, qualityBest})
        QObject::connect(quality, SIGNAL(toggled(bool)), dialog, SLOT(updateQuality()));
}

void Ui_ExportDialog::retranslateUi(QDialog* dialog)
{
    auto tr = [](char const* text) { return QCoreApplication::translate("ExportDialog", text); };
    dialog->setWindowTitle(tr("ExportDialog"));
    saveAsVideoButton->setToolTip(tr("Save as video"));
    saveOnlyAudioButton->setToolTip(tr("Save as audio"));
    saveForMobileDevicesButton->setToolTip(tr("Save for devices"));
    saveForTVsButton->setToolTip(tr("Save for TV"));
    uploadOnlineButton->setToolTip(tr("Upload to Youtube"));
    // The tabs show only pictures: a reader names them by their tips.
    for (QToolButton* tab :
        {saveAsVideoButton, saveOnlyAudioButton, saveForMobileDevicesButton, saveForTVsButton, uploadOnlineButton})
        tab->setAccessibleName(tab->toolTip());
    labelTitle->setText(tr("Titile:"));
    titleLineEdit->setToolTip(tr("Name your movie"));
    labelSaveTo->setText(tr("Save to:"));
    browseButton->setText(tr("Browse"));
    browseButton->setToolTip(tr("Select destination for your exported movie"));
    labelQuality->setText(tr("Quality:"));
    qualityGood->setText(tr("Good"));
    qualityGood->setToolTip(tr("Minimum file size, good quality"));
    qualityBetter->setText(tr("Better"));
    qualityBetter->setToolTip(tr("Larger file size, better quality"));
    qualityBest->setText(tr("Best"));
    qualityBest->setToolTip(tr("Huge file size, best quality"));
    labelResolution->setText(tr("Resolution:"));
    labelEstimatedSize->setText(tr("Estimated size:"));
    labelDuration->setText(tr("Duration:"));
    settingsButton->setText(tr("Settings"));
    exportButton->setText(tr("Export"));
}

ExportDialog::ExportDialog(QWidget* parent)
    : PubSub::Agent("ExportDialog")
    , QDialog(parent)
    , m_ui(new Ui_ExportDialog)
    , m_autotester(new Autotester(this))
{
    m_sharingWidget = new SharingWidget(this);
    m_ui->setupUi(this);
    m_sharingWidget->hide();

    connect(m_ui->destination->lineEdit(), &QLineEdit::editingFinished, this,
        [this] { m_ui->destination->setEditText(m_ui->destination->currentText().trimmed()); });

    m_tabs = new QButtonGroup(this);
    m_tabs->setExclusive(true);
    // Ids follow the screen; the tags follow the tabs.
    std::pair<QToolButton*, Export::ExportTab> const buttons[] = {{m_ui->saveAsVideoButton, Export::VideoTab},
        {m_ui->saveOnlyAudioButton, Export::AudioTab}, {m_ui->saveForMobileDevicesButton, Export::DevicesTab},
        {m_ui->saveForTVsButton, Export::TvTab}, {m_ui->uploadOnlineButton, Export::OnlineTab}};
    int id = 0;
    for (auto const& [button, tab] : buttons) {
        m_tabs->addButton(button, id++);
        button->setProperty("tag", QString::fromStdString(Export::exportTabs.at(tab)));
    }

    for (QFrame* vertical : {m_ui->vLine0, m_ui->vLine1, m_ui->vLine2, m_ui->vLine3, m_ui->vLine4})
        vertical->setProperty("styleHint", QStringLiteral("normal"));
    connect(m_tabs, &QButtonGroup::idToggled, this, &ExportDialog::tabToggled);
    m_ui->exportButton->setProperty("styleHint", QStringLiteral("activeButton"));
    Workaround::Ui::apply(this);

    m_presetProvider = new Export::PresetProvider(this);
    m_ui->presetList->setModel(m_presetProvider->model());

    connect(m_presetProvider, QOverload<int>::of(&Export::PresetProvider::presetChanged), this,
        [this](int row) { m_ui->presetList->setCurrentIndex(m_presetProvider->model()->index(row, 0)); });
    connect(m_presetProvider, &Export::PresetProvider::tagChanged, this, [this](std::string const& tag) {
        for (auto const& [tab, tabTag] : Export::exportTabs) {
            if (tabTag == tag) {
                openTab(tab);
                return;
            }
        }
    });
    connect(m_ui->presetList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](QModelIndex const& current) { m_presetProvider->selectPreset(current.row()); });

    m_destinationProvider = new Export::DestinationProvider(this);
    m_destinationProvider->setComboBox(m_ui->destination);

    connect(m_presetProvider, QOverload<>::of(&Export::PresetProvider::presetChanged), this,
        &ExportDialog::displaySettings);
    connect(m_presetProvider, &Export::PresetProvider::qualityChanged, this, &ExportDialog::displaySettings);
    connect(m_presetProvider, QOverload<>::of(&Export::PresetProvider::presetChanged), this,
        QOverload<>::of(&ExportDialog::showError));
    connect(m_ui->browseButton, &QPushButton::clicked, m_destinationProvider, &Export::DestinationProvider::browse);
    connect(m_ui->settingsButton, &QPushButton::clicked, this, &ExportDialog::showExportSettings);
    connect(m_sharingWidget, &SharingWidget::exportClicked, this, &ExportDialog::accept);

    m_sharingWidget->provideFilenameLineEdit(m_ui->titleLineEdit);
    m_sharingWidget->providePresetModel(m_ui->presetList->model(), m_ui->presetList->selectionModel());
    m_sharingWidget->providePathCombobox(m_ui->destination);

    m_destinationProvider->load();
    m_presetProvider->load();

    updateQuality();
    retranslate();
}

ExportDialog::~ExportDialog()
{
    delete m_tabs;
    m_tabs = nullptr;
    delete m_presetProvider;
    m_presetProvider = nullptr;
    delete m_destinationProvider;
    m_destinationProvider = nullptr;
    removeExportState();
    m_autotester.reset();
}

void ExportDialog::timelineObserve(Timeline::Object const* timeline)
{
    if (!timeline)
        return;
    if (!m_timeline)
        m_timeline = timeline;
    Timeline::Details::ObjectViewBase::timelineObserve(timeline);
}

void ExportDialog::videoObserve(Media::Video const* video)
{
    if (!video)
        return;
    if (!m_video)
        m_video = video;
    Media::View<Media::Video>::videoObserve(video);
}

void ExportDialog::audioObserve(Media::Audio const* audio)
{
    if (!audio)
        return;
    if (!m_audio)
        m_audio = audio;
    Media::View<Media::Audio>::audioObserve(audio);
}

Export::ExportTab ExportDialog::checkedTab() const
{
    QAbstractButton* button = m_tabs->checkedButton();
    if (!button)
        return Export::NoTab;
    std::string const tag = button->property("tag").toString().toStdString();
    for (auto const& [tab, tabTag] : Export::exportTabs) {
        if (tabTag == tag)
            return tab;
    }
    return Export::NoTab;
}

bool ExportDialog::isAutotestRunning() const
{
    return m_autotester && m_autotester->testObject();
}

int ExportDialog::exec()
{
    showError(QString());
    m_sharingWidget->refresh();
    // The name is what a user changes first: typing replaces it.
    m_ui->titleLineEdit->setFocus();
    m_ui->titleLineEdit->selectAll();
    return QDialog::exec();
}

void ExportDialog::setProjectName(QString name)
{
    if (isVisible() || isAutotestRunning())
        return;
    m_ui->titleLineEdit->setText(name);
}

void ExportDialog::openTab(Export::ExportTab tab)
{
    auto const entry = Export::exportTabs.find(tab);
    if (tab == Export::NoTab || entry == Export::exportTabs.end())
        return;
    QString const tag = QString::fromStdString(entry->second);
    for (QAbstractButton* button : m_tabs->buttons()) {
        if (button->property("tag").toString() == tag) {
            if (!button->isChecked())
                button->setChecked(true);
            return;
        }
    }
}

void ExportDialog::tabToggled(int, bool checked)
{
    if (!checked)
        return;
    int const id = m_tabs->checkedId();
    if (id < 0)
        return;
    QFrame* const verticals[] = {m_ui->vLine0, m_ui->vLine1, m_ui->vLine2, m_ui->vLine3, m_ui->vLine4};
    for (int i = 0; i < 5; ++i)
        Vorlix::Util::ApplyWidgetStyle(
            verticals[i], i == id ? QStringLiteral("pressed") : QStringLiteral("normal"), "styleHint");
    displayTab(id);
}

void ExportDialog::displayTab(int id)
{
    QAbstractButton* button = m_tabs->button(id);
    if (id < 0 || id >= m_tabs->buttons().size() || !button)
        return;
    std::string const tag = button->property("tag").toString().toStdString();
    m_presetProvider->selectTag(tag);
    QLayout* sharingLayout = m_ui->sharingPage->layout();
    if (tag == Export::SHARING_TAG) {
        sharingLayout->addWidget(m_sharingWidget);
        m_ui->contentWidget->setCurrentWidget(m_ui->sharingPage);
        m_sharingWidget->show();
        rescale();
        return;
    }
    m_sharingWidget->hide();
    bool const audio = tag == Export::AUDIO_TAG;
    m_ui->labelQuality->setVisible(!audio);
    m_ui->qualityWidget->setVisible(!audio);
    sharingLayout->removeWidget(m_sharingWidget);
    m_ui->contentWidget->setCurrentWidget(m_ui->generalPage);
    rescale();
}

void ExportDialog::rescale()
{
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    adjustSize();
    adjustPosition(parentWidget());
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void ExportDialog::retranslate()
{
    m_presetProvider->retranslate();
    m_ui->exportButton->setToolTip(tr("Start saving the project"));
    m_ui->exportButton->setText(tr("Export"));
}

void ExportDialog::showError(QString text)
{
    Vorlix::Util::ApplyWidgetStyle(
        m_ui->errorFrame, text.isEmpty() ? QStringLiteral("noError") : QStringLiteral("hasError"), "styleHint");
    // The texts carry what the user typed (the folder): never markup.
    QString const shown
        = text.isEmpty() ? QString() : m_ui->error->property("format").toString().arg(text.toHtmlEscaped());
    m_ui->error->setText(shown);
    m_sharingWidget->displayError(shown);
}

void ExportDialog::showError()
{
    showError(QString());
}

void ExportDialog::updateQuality()
{
    Export::Quality const quality = m_ui->qualityGood->isChecked() ? Export::Good
        : m_ui->qualityBetter->isChecked()                         ? Export::Better
                                                                   : Export::Best;
    m_presetProvider->setQuality(quality);
}

void ExportDialog::showEvent(QShowEvent* event)
{
    rescale();
    QDialog::showEvent(event);
    displaySettings();
}

void ExportDialog::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        QTimer::singleShot(0, this, &ExportDialog::retranslate);
    }
}

void ExportDialog::videoChanged()
{
    displaySettings();
}

void ExportDialog::audioChanged()
{
    displaySettings();
}

void ExportDialog::timelineChanged(Timeline::Object const* timeline, Timeline::Changes const& changes)
{
    Timeline::Details::ObjectViewBase::timelineChanged(timeline, changes);
    // The timeline carries its own video and audio settings: a change of them is one of the timeline.
    if (timeline == m_timeline)
        displaySettings();
}

long long ExportDialog::durationSeconds() const
{
    if (!m_timeline || !m_timeline->composition || !m_timeline->composition->range)
        return 0;
    Composition::Range const* range = m_timeline->composition->range;
    return (range->to - range->from) / 1000;
}

void ExportDialog::displaySettings()
{
    if (!isVisible())
        return;
    Vorlix::ClientAPI::BitrateRange range = m_presetProvider->bitrate(m_video);
    range += m_presetProvider->bitrate(m_audio);
    bool const video = m_presetProvider->videoExists(m_video);
    QString summary;
    if (video) {
        m_ui->labelResolution->setText(tr("Resolution:"));
        summary = Format::videoResolution(m_presetProvider->frameInfo(m_video));
    } else if (m_presetProvider->audioExists(m_audio)) {
        m_ui->labelResolution->setText(tr("Audio quality:"));
        summary = Format::audioSettings(m_presetProvider->sampleInfo(m_audio), range.lower, range.upper);
    }
    if (video || m_presetProvider->audioExists(m_audio)) {
        m_ui->labelSettingsValue->setText(summary);
        m_sharingWidget->displaySettings(summary);
    }
    m_ui->labelQuality->setEnabled(video);
    m_ui->qualityWidget->setEnabled(video);

    long long const duration = durationSeconds();
    QString const size = range.lower == range.upper
        ? sizeText(duration * range.upper / 8)
        : QStringLiteral("%1 - %2").arg(sizeText(duration * range.lower / 8), sizeText(duration * range.upper / 8));
    QString const time = Format::time(static_cast<int>(duration));
    m_ui->labelEstimatedSizeValue->setText(size);
    m_ui->labelDurationValue->setText(time);
    m_sharingWidget->displayFileSize(size);
    m_sharingWidget->displayDuration(time);
}

QString ExportDialog::outputPath() const
{
    Vorlix::RefPtr<Vorlix::Conf::IPreset const> preset = m_presetProvider->preset();
    QString const extension = preset ? QString::fromStdString(preset->GetExtension()) : QString();
    return Filesystem::cleanPath(
        QStringLiteral("%1%2%3.%4")
            .arg(m_destinationProvider->path(), QDir::separator(), m_ui->titleLineEdit->text(), extension));
}

bool ExportDialog::prepareTranscoderData(Export::Transcoder::Data* data)
{
    QString const name = m_ui->titleLineEdit->text();
    QString const folder = m_destinationProvider->path();
    Vorlix::RefPtr<Vorlix::Conf::IPreset const> preset = m_presetProvider->preset();
    QString message;
    if (name.isEmpty()) {
        message = tr("Output name can not be empty");
    } else {
        if (folder.isEmpty())
            message = tr("Output path can not be empty");
        else if (QString const created = m_destinationProvider->createPath(); !created.isEmpty())
            message = created;
        if (!preset)
            message = tr("No preset selected");
    }
    if (!name.isEmpty()) {
        if (QValidator* validator = Vorlix::Util::GetFilenameValidator(this)) {
            QString checked = name;
            int position = 0;
            if (validator->validate(checked, position) != QValidator::Acceptable)
                message = tr("Incorrect symbols in filename");
        }
    }
    bool hasAudioClip = false;
    if (m_timeline) {
        for (auto const& entry : m_timeline->clips)
            hasAudioClip = hasAudioClip || (entry.first && entry.first->type == Timeline::Clip::AudioClip);
    }
    if (!hasAudioClip && !m_presetProvider->videoExists(m_video))
        message = tr("Cannot export project without audio to the audio only format");
    showError(message);
    if (!message.isEmpty())
        return false;
    data->composition = m_timeline ? m_timeline->composition : nullptr;
    data->outputPath = outputPath();
    data->presetProvider = m_presetProvider;
    return true;
}

void ExportDialog::createExportState()
{
    m_exportState = ExportState();
    if (!m_video && !m_audio)
        return;
    Vorlix::ClientAPI::BitrateRange range = m_presetProvider->bitrate(m_video);
    range += m_presetProvider->bitrate(m_audio);
    int const duration = static_cast<int>(durationSeconds());
    Vorlix::RefPtr<Vorlix::Conf::IPreset const> preset = m_presetProvider->preset();

    m_exportState.target = m_timeline;
    m_exportState.quality = m_presetProvider->quality();
    m_exportState.estimatedSize = duration * range.upper / 8;
    if (preset) {
        m_exportState.presetId = preset->GetName();
        Vorlix::Core::Property const container = preset->GetContainerSettings();
        Vorlix::Core::Property const* format = container.FindChild(Vorlix::Conf::IFormatFile::TAG_CONTAINER);
        m_exportState.formatId = format ? format->GetString().value_or(std::string()) : std::string();
        m_exportState.videoCodecId = codecIdOf(
            *preset, Vorlix::Conf::IPreset::STREAM_TYPE_VIDEO, Vorlix::Conf::IPreset::KEY_FILTER_VIDEO_CODEC);
        m_exportState.audioCodecId = codecIdOf(
            *preset, Vorlix::Conf::IPreset::STREAM_TYPE_AUDIO, Vorlix::Conf::IPreset::KEY_FILTER_AUDIO_CODEC);
    }
    if (m_presetProvider->videoExists(m_video))
        m_exportState.outputVideo = *m_video;
    if (m_presetProvider->audioExists(m_audio))
        m_exportState.outputAudio = *m_audio;
    m_exportState.outputFile = outputPath().toStdString();
    State::ExportStateView<Timeline::Object>::doAdd(&m_exportState, true);
}

void ExportDialog::removeExportState()
{
    if (exportStateIsOwned(&m_exportState))
        State::ExportStateView<Timeline::Object>::doRemove(&m_exportState);
}

void ExportDialog::showExportSettings()
{
    Media::Video const* video = m_timeline;
    Media::Audio const* audio = m_timeline;
    {
        ProjectSettingsDialog settings(this);
        settings.setSources(video, audio);
        settings.exec();
    }
    std::string const videoCodec = m_presetProvider->videoExists(video)
        ? codecIdOf(m_presetProvider->formatCodec(video)->GetProperty())
        : std::string();
    std::string const audioCodec = m_presetProvider->audioExists(audio)
        ? codecIdOf(m_presetProvider->formatCodec(audio)->GetProperty())
        : std::string();
    StatisticsHelper().publish(Statistics::ExportAdvancedApplied(video, audio, videoCodec, audioCodec));
}

void ExportDialog::accept()
{
    Export::Transcoder::Data data;
    if (!prepareTranscoderData(&data))
        return;
    bool uploadAfterExport = false;
    if (m_ui->contentWidget->currentWidget() == m_ui->sharingPage) {
        if (!m_sharingWidget->accepted())
            return;
        uploadAfterExport = m_sharingWidget->loggedIn();
    }
    bool const autotest = isAutotestRunning();
    if (!autotest && QFile::exists(data.outputPath) && !Dialog::alertOverwrite(QFileInfo(data.outputPath).fileName())) {
        m_ui->titleLineEdit->setFocus();
        return;
    }
    m_destinationProvider->commit();
    m_presetProvider->commit();

    createExportState();
    Vorlix::Core::ScopedFunctionCall stateScope([this] { removeExportState(); });
    {
        TranscodingDialog progress(&m_exportState, this);
        if (uploadAfterExport)
            progress.setAdditionalInfo(tr("After export your video would be uploaded to social network."));
        progress.start(data);
        if (progress.result() != QDialog::Accepted && progress.success) {
            // Stopped by the user: what was written goes.
            QFile::remove(data.outputPath);
        } else if (!autotest) {
            if (!uploadAfterExport || !progress.success)
                showResultDialog(progress.success, data.outputPath, progress.errorDescription);
            if (progress.success) {
                if (uploadAfterExport)
                    m_sharingWidget->upload(data.outputPath);
                QDialog::accept();
            }
        }
    }
}

void ExportDialog::showResultDialog(bool success, QString const& outputFile, QString const& errorText)
{
    ExportResultDialog result(this);
    result.setResult(success ? ExportResultDialog::Success : ExportResultDialog::Failure);
    result.setErrorDescription(errorText);
    result.setOutputFileName(QFileInfo(outputFile).fileName());
    if (result.exec() == QDialog::Accepted && result.openDirectorySelected())
        Filesystem::showFile(outputFile);
}
