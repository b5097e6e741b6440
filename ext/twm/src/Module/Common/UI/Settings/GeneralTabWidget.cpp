#include "Module/Common/UI/Settings/GeneralTabWidget.h"

#include <SettingsController/SettingsController.h>
#include <UI/UtilUI/ConnectLabelToAbstractButton.h>
#include <Util/App/AutoLauncherApp.h>
#include <glswitch/OpenglSwitchHelper.h>
#include <libApplication/ILookAndFeelManager.h>
#include <libTWCaptureSettings/CaptureGeneralSettings.h>
#include <libTWUiWidgets/VLabel.h>
#include <libTWUserSettings/IUiSettings.h>
#include <libTWUserSettings/ProductSettings.h>

#include <corebase/NotNull.h>

#include <glog/logging.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>
#include <vector>

namespace Vorlix::Tarnwell::UI {

namespace {

template <class T> std::shared_ptr<T> checked(std::shared_ptr<T> const& pointer)
{
    return NotNull<std::shared_ptr<T>>(pointer).get();
}

QString translated(const char* text)
{
    return QCoreApplication::translate("GeneralSettingsTab", text);
}

QString languageName(std::string const& id)
{
    const QString code = QString::fromStdString(id);
    const QString name = QLocale(code).nativeLanguageName();
    return name.isEmpty() ? code : name;
}

void zeroed(QLayout* layout)
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

} // namespace

struct GeneralTabWidget::UI
{
    // A check box with its label in a frame of their own.
    struct Row
    {
        VFrame* frame = nullptr;
        QCheckBox* box = nullptr;
        VLabel* label = nullptr;
        const char* text = nullptr;
    };

    VFrame* generalGroup1 = nullptr;
    VFrame* generalGroup2 = nullptr;
    VFrame* languageFrame = nullptr;
    VLabel* languageLabel = nullptr;
    QComboBox* languageList = nullptr;
    Row disableCountDown;
    Row showCaptureControlPanel;
    Row separateStreams;
    Row soundNotification;
    Row autostart;
    Row useSoftwareOpenGL;
    Row useExtendentLog;
    Row checkUpdates;
    Row downloadUpdatesInBackground;
    Row sendStatistic;

    static constexpr const char* downloadToolTip
        = QT_TRANSLATE_NOOP("GeneralSettingsTab", "We will notify you when the updates are ready to be installed.");

    std::vector<Row*> rows()
    {
        return {&disableCountDown, &showCaptureControlPanel, &separateStreams, &soundNotification, &autostart,
            &useSoftwareOpenGL, &useExtendentLog, &checkUpdates, &downloadUpdatesInBackground, &sendStatistic};
    }

    static Row makeRow(VFrame* group, const char* name, const char* boxName, const char* text)
    {
        Row row;
        row.text = text;
        row.frame = new VFrame(group);
        row.frame->setObjectName(QString(name) + "Frame");
        auto* layout = new QHBoxLayout(row.frame);
        zeroed(layout);
        row.box = new QCheckBox(row.frame);
        row.box->setObjectName(boxName);
        // The box is no wider than its mark, and the room the row has left goes after the label.
        row.box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row.label = new VLabel(row.frame);
        row.label->setObjectName(QString(name) + "Label");
        layout->addWidget(row.box);
        layout->addWidget(row.label);
        layout->addStretch(1);
        Util::ConnectLabelToAbstractButton(row.label, row.box);
        group->layout()->addWidget(row.frame);
        return row;
    }

    void setup(VFrame* page)
    {
        auto* pageLayout = new QVBoxLayout(page);
        zeroed(pageLayout);
        generalGroup1 = new VFrame(page);
        generalGroup1->setObjectName("generalGroup1");
        zeroed(new QVBoxLayout(generalGroup1));
        generalGroup2 = new VFrame(page);
        generalGroup2->setObjectName("generalGroup2");
        zeroed(new QVBoxLayout(generalGroup2));
        pageLayout->addWidget(generalGroup1);
        pageLayout->addWidget(generalGroup2);
        pageLayout->addStretch();
        pageLayout->addStretch();

        languageFrame = new VFrame(generalGroup1);
        languageFrame->setObjectName("languageFrame");
        auto* languageLayout = new QVBoxLayout(languageFrame);
        zeroed(languageLayout);
        languageLabel = new VLabel(languageFrame);
        languageLabel->setObjectName("languageLabel");
        languageList = new QComboBox(languageFrame);
        languageList->setObjectName("languageList");
        languageLayout->addWidget(languageLabel);
        languageLayout->addWidget(languageList, 1);
        generalGroup1->layout()->addWidget(languageFrame);

        disableCountDown = makeRow(generalGroup1, "disableCountDown", "disableCountDown",
            QT_TRANSLATE_NOOP("GeneralSettingsTab", "Disable countdown"));
        showCaptureControlPanel = makeRow(generalGroup1, "showCaptureControlPanel", "showCaptureControlPanel",
            QT_TRANSLATE_NOOP("GeneralSettingsTab", "Show capture control panel during recording"));
        separateStreams = makeRow(generalGroup1, "separateStreams", "separateStreams",
            QT_TRANSLATE_NOOP("GeneralSettingsTab", "Write streams into separate files"));
        soundNotification = makeRow(generalGroup1, "soundNotification", "soundNotification",
            QT_TRANSLATE_NOOP("GeneralSettingsTab", "Use sound notifications"));

        autostart = makeRow(generalGroup2, "autostart", "autostart",
            QT_TRANSLATE_NOOP("GeneralSettingsTab", "Launch application at startup"));
        useSoftwareOpenGL = makeRow(generalGroup2, "useSoftwareOpenGL", "useSoftwareOpenGL",
            QT_TRANSLATE_NOOP("GeneralSettingsTab", "Use software OpenGL implementation"));
        useExtendentLog = makeRow(generalGroup2, "useExtendentLog", "useExtendentLogCheckBox",
            QT_TRANSLATE_NOOP("GeneralSettingsTab", "Save extended logs for troubleshooting"));
        checkUpdates = makeRow(generalGroup2, "checkUpdates", "checkUpdates",
            QT_TRANSLATE_NOOP("GeneralSettingsTab", "Automaticaly check for updates"));
        downloadUpdatesInBackground
            = makeRow(generalGroup2, "downloadUpdatesInBackground", "downloadUpdatesInBackground",
                QT_TRANSLATE_NOOP("GeneralSettingsTab", "Download updates in the background"));
        sendStatistic = makeRow(generalGroup2, "sendStatistic", "sendStatistic",
            QT_TRANSLATE_NOOP("GeneralSettingsTab", "Send anonymous usage stats to Vorlix"));

        retranslate();
    }

    void retranslate()
    {
        languageLabel->setOriginalText(translated(QT_TRANSLATE_NOOP("GeneralSettingsTab", "Interface language:")));
        for (Row* row : rows())
            row->label->setOriginalText(translated(row->text));
        const QString tip = translated(downloadToolTip);
        downloadUpdatesInBackground.frame->setToolTip(tip);
        downloadUpdatesInBackground.box->setToolTip(tip);
        downloadUpdatesInBackground.label->setToolTip(tip);
    }
};

GeneralTabWidget::GeneralTabWidget(QWidget* parent)
    : VFrame(parent)
    , m_ui(std::make_unique<UI>())
{
    m_ui->setup(this);
    Connect();
}

GeneralTabWidget::~GeneralTabWidget() = default;

void GeneralTabWidget::Connect()
{
    UI& ui = *m_ui;
    connect(ui.languageList, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        // No item chosen (a language the list lacks): an empty locale would switch the program's texts off.
        if (!m_watcher || index < 0)
            return;
        m_watcher->OnLocaleChanged(m_ui->languageList->itemData(index, Qt::UserRole).toString().toStdString());
    });
    // Every box but the control panel's reports on a state change, so that a restore re-reports the stored value.
    auto onState = [this](QCheckBox* box, auto report) {
        connect(box, &QCheckBox::stateChanged, this, [this, report](int state) {
            if (m_watcher)
                report(*m_watcher, state == Qt::Checked);
        });
    };
    onState(ui.disableCountDown.box, [](ISettingsWatcher& w, bool ticked) { w.OnShowCountdownChanged(!ticked); });
    connect(ui.showCaptureControlPanel.box, &QCheckBox::clicked, this, [this] {
        if (m_watcher)
            m_watcher->OnShowDurationAndSizePanelChanged(m_ui->showCaptureControlPanel.box->isChecked());
    });
    onState(ui.separateStreams.box, [](ISettingsWatcher& w, bool ticked) {
        w.OnStreamsWriteModeChanged(ticked ? StreamsWriteMode::SeparateStreams : StreamsWriteMode::MixedStreams);
    });
    onState(ui.soundNotification.box,
        [](ISettingsWatcher& w, bool ticked) { w.OnSoundNotificationEnabledChanged(ticked); });
    onState(ui.autostart.box, [](ISettingsWatcher& w, bool ticked) { w.AutoStartEnabledChanged(ticked); });
    onState(ui.useSoftwareOpenGL.box, [](ISettingsWatcher& w, bool ticked) { w.OnSoftwareOpenglChanged(ticked); });
    onState(ui.useExtendentLog.box, [](ISettingsWatcher& w, bool ticked) { w.ExtendedLogsEnabledChanged(ticked); });
    // The background-download row follows the update check with or without a watcher.
    connect(ui.checkUpdates.box, &QCheckBox::stateChanged, this,
        [this](int state) { m_ui->downloadUpdatesInBackground.frame->setEnabled(state == Qt::Checked); });
    onState(ui.checkUpdates.box, [](ISettingsWatcher& w, bool ticked) { w.AutoUpdateCheckEnabledChanged(ticked); });
    onState(ui.downloadUpdatesInBackground.box,
        [](ISettingsWatcher& w, bool ticked) { w.DownloadUpdatesInBackgroundChanged(ticked); });
    onState(ui.sendStatistic.box, [](ISettingsWatcher& w, bool ticked) { w.AllowSendStatisticsChanged(ticked); });
}

void GeneralTabWidget::SetProductSettings(std::shared_ptr<ProductSettings> const& settings)
{
    m_product = checked(settings);
}

void GeneralTabWidget::SetLookAndFeelManager(std::shared_ptr<App::ILookAndFeelManager> const& manager)
{
    m_lookAndFeel = checked(manager);
    QComboBox* list = m_ui->languageList;
    const QSignalBlocker blocker(list);
    list->clear();
    const std::string current = m_lookAndFeel->GetLocale();
    int selected = -1;
    for (std::string const& id : m_lookAndFeel->GetAvailableLocales()) {
        if (selected < 0 && id == current)
            selected = list->count();
        list->addItem(languageName(id), QString::fromStdString(id));
    }
    // A current language the list lacks: the first one.
    list->setCurrentIndex(selected < 0 ? 0 : selected);
}

void GeneralTabWidget::SetUISettings(std::shared_ptr<IUiSettings> const& settings)
{
    m_uiSettings = checked(settings);
}

void GeneralTabWidget::SetCaptureGeneralSettings(std::shared_ptr<CaptureGeneralSettings> const& settings)
{
    m_general = checked(settings);
}

void GeneralTabWidget::SetSettingsWatcher(std::shared_ptr<ISettingsWatcher> const& watcher)
{
    m_watcher = watcher;
}

void GeneralTabWidget::RestoreSettings()
{
    UI& ui = *m_ui;
    if (m_product) {
        ui.checkUpdates.box->setChecked(m_product->IsAutoUpdateCheckEnabled());
        ui.downloadUpdatesInBackground.box->setChecked(m_product->IsDownloadUpdatesInBackground());
        ui.downloadUpdatesInBackground.frame->setEnabled(m_product->IsAutoUpdateCheckEnabled());
        ui.sendStatistic.box->setChecked(m_product->IsAllowSendStatistics());
    }
    if (m_uiSettings) {
        ui.disableCountDown.box->setChecked(!m_uiSettings->IsShowCountdownWindow());
        ui.showCaptureControlPanel.box->setChecked(m_uiSettings->IsShowPanelDurationAndSize());
        ui.soundNotification.box->setChecked(m_uiSettings->IsSoundNotificationEnabled());
    }
    ui.useSoftwareOpenGL.box->setChecked(App::OpenglSwitchHelper::currentType() == App::OpenglSwitchHelper::Software);
    if (m_product)
        ui.useExtendentLog.box->setChecked(m_product->IsExtendedLogsEnabled());
    // Without an application object the launcher cannot be made (a logic error, not a runtime one): this runs
    // inside the dialog's show, where anything thrown would end the program.
    try {
        ui.autostart.box->setChecked(Vorlix::Util::AutoLauncherApp::Instance().IsInStartup());
    } catch (std::exception const& error) {
        LOG(ERROR) << "Vorlix::Tarnwell::UI::GeneralTabWidget::RestoreSettings: " << error.what();
    }
    if (m_general)
        ui.separateStreams.box->setChecked(m_general->GetStreamsWriteMode() == StreamsWriteMode::SeparateStreams);
}

void GeneralTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        if (m_lookAndFeel) {
            // Not blocked: the watcher hears the current language again.
            m_ui->languageList->setCurrentIndex(
                m_ui->languageList->findData(QString::fromStdString(m_lookAndFeel->GetLocale())));
        }
        m_ui->retranslate();
    }
    VFrame::changeEvent(event);
}

} // namespace Vorlix::Tarnwell::UI
