#include "Module/Common/UI/Settings/SettingsDialog.h"

#include "Module/Common/UI/Settings/EffectsTabWidget.h"
#include "Module/Common/UI/Settings/FilesTabWidget.h"
#include "Module/Common/UI/Settings/GeneralTabWidget.h"
#include "Module/Common/UI/Settings/SettingsTabs.h"
#include "Module/Common/UI/Settings/ShortcutsTabWidget.h"
#include "Module/Common/UI/Settings/SocialTabWidget.h"
#include "Module/Common/UI/Settings/TimerOptionsTabWidget.h"
#include "Module/Common/UI/Settings/VideoTabWidget.h"
#include "Module/Common/UI/Settings/WebCameraTabWidget.h"

#include <CaptureSettingsController/ICaptureSettingsController.h>
#include <SettingsController/SettingsController.h>
#include <libApplication/ICustomizationManager.h>
#include <libTWHotkey/GlobalHotkeyManager.h>
#include <libTWUiWidgets/CustomTabWidget.h>
#include <libTWUserSettings/IUserSettingsController.h>
#include <libVQtUtil/WidgetTweaks.h>

#include <corebase/NotNull.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>

#include <utility>
#include <vector>

namespace Vorlix::Tarnwell::UI {

namespace {
template <class T> std::shared_ptr<T> checked(std::shared_ptr<T> const& pointer)
{
    return NotNull<std::shared_ptr<T>>(pointer).get();
}

// Source texts by page, translated in the dialog's context.
constexpr const char* tabTexts[SettingsDialog::PageCount]
    = {QT_TRANSLATE_NOOP("SettingsDialog", "General"), QT_TRANSLATE_NOOP("SettingsDialog", "Files"),
        QT_TRANSLATE_NOOP("SettingsDialog", "Keyboard\nShortcuts"), QT_TRANSLATE_NOOP("SettingsDialog", "Video"),
        QT_TRANSLATE_NOOP("SettingsDialog", "Web Camera"), QT_TRANSLATE_NOOP("SettingsDialog", "Effects"),
        QT_TRANSLATE_NOOP("SettingsDialog", "Timer\nOptions"), QT_TRANSLATE_NOOP("SettingsDialog", "Sharing")};
} // namespace

struct SettingsDialog::UI
{
    CustomTabWidget* tabWidget = nullptr;
    QDialogButtonBox* buttons = nullptr;
    GeneralTabWidget* generalTab = nullptr;
    FilesTabWidget* fileTab = nullptr;
    ShortcutsTabWidget* shorcutsTab = nullptr;
    VideoTabWidget* videoTab = nullptr;
    WebCameraTabWidget* webCameraTab = nullptr;
    EffectsTabWidget* effectsTab = nullptr;
    // Only a form that fills the timer options and sharing slots creates these two.
    TimerOptionsTabWidget* timerOptionsTab = nullptr;
    SocialTabWidget* socialTab = nullptr;
    // The page widgets by page value, null for a page without a tab.
    std::array<QWidget*, PageCount> pageWidgets {};
    std::vector<std::pair<QWidget*, const char*>> texts;

    void setup(QDialog* dialog, std::shared_ptr<App::ILookAndFeelManager> const& lookAndFeel, Form form)
    {
        tabWidget = new CustomTabWidget(dialog);
        tabWidget->setObjectName("tabWidget");
        tabWidget->tabBar()->setObjectName("SettingsDialogTabBar");
        tabWidget->setTabPosition(QTabWidget::West);

        buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        buttons->setObjectName("buttons");
        Util::ApplyWidgetStyle(buttons->button(QDialogButtonBox::Ok), "Ok", "SubStyle");
        Util::ApplyWidgetStyle(buttons->button(QDialogButtonBox::Cancel), "Cancel", "SubStyle");

        generalTab = new GeneralTabWidget;
        generalTab->setObjectName("generalTab");
        fileTab = new FilesTabWidget;
        fileTab->setObjectName("fileTab");
        shorcutsTab = new ShortcutsTabWidget;
        shorcutsTab->setObjectName("shorcutsTab");
        videoTab = new VideoTabWidget;
        webCameraTab = new WebCameraTabWidget(lookAndFeel);
        effectsTab = new EffectsTabWidget;
        if (form == Form::WithTimerAndSharing) {
            timerOptionsTab = new TimerOptionsTabWidget(lookAndFeel);
            // The sharing page.
            socialTab = new SocialTabWidget;
        }

        pageWidgets
            = {generalTab, fileTab, shorcutsTab, videoTab, webCameraTab, effectsTab, timerOptionsTab, socialTab};
        for (int page = 0; page < PageCount; ++page) {
            if (!pageWidgets[page])
                continue;
            tabWidget->addTab(pageWidgets[page], QString());
            texts.emplace_back(pageWidgets[page], tabTexts[page]);
        }

        auto* buttonFrame = new QFrame(dialog);
        buttonFrame->setObjectName("buttonFrame");
        auto* buttonLayout = new QHBoxLayout(buttonFrame);
        buttonLayout->setContentsMargins(0, 0, 0, 0);
        buttonLayout->setSpacing(0);
        buttonLayout->addStretch();
        buttonLayout->addWidget(buttons);

        auto* grid = new QGridLayout(dialog);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        grid->addWidget(tabWidget, 0, 0);
        grid->addWidget(buttonFrame, 0, 0, Qt::AlignRight | Qt::AlignBottom);

        retranslate();
    }

    void retranslate()
    {
        for (auto const& [widget, text] : texts) {
            const int index = tabWidget->indexOf(widget);
            if (index >= 0)
                tabWidget->setTabText(index, QCoreApplication::translate("SettingsDialog", text));
        }
    }

    QWidget* page(int value) const { return pageWidgets[value]; }
};

SettingsDialog::SettingsDialog(std::shared_ptr<GlobalHotkeyManager> const& hotkeyManager,
    std::shared_ptr<IUserSettingsController> const& userSettingsController,
    std::shared_ptr<ICaptureSettingsController> const& captureSettingsController,
    std::shared_ptr<App::ICustomizationManager> const& customizationManager,
    std::shared_ptr<App::ISettingsManager> const& settingsManager,
    std::shared_ptr<App::ILinksGenerator> const& linksGenerator,
    std::shared_ptr<App::ILookAndFeelManager> const& lookAndFeelManager,
    std::shared_ptr<DeviceMonitor> const& deviceMonitor, std::shared_ptr<SchedulerSettings> const& schedulerSettings,
    std::shared_ptr<ISettingsWatcher> const& settingsWatcher, std::shared_ptr<SocialSettings> const& socialSettings,
    QWidget* parent)
    : SettingsDialog(Form::Standard, hotkeyManager, userSettingsController, captureSettingsController,
        customizationManager, settingsManager, linksGenerator, lookAndFeelManager, deviceMonitor, schedulerSettings,
        settingsWatcher, socialSettings, parent)
{ }

SettingsDialog::SettingsDialog(Form form, std::shared_ptr<GlobalHotkeyManager> const& hotkeyManager,
    std::shared_ptr<IUserSettingsController> const& userSettingsController,
    std::shared_ptr<ICaptureSettingsController> const& captureSettingsController,
    std::shared_ptr<App::ICustomizationManager> const& customizationManager,
    std::shared_ptr<App::ISettingsManager> const& settingsManager,
    std::shared_ptr<App::ILinksGenerator> const& linksGenerator,
    std::shared_ptr<App::ILookAndFeelManager> const& lookAndFeelManager,
    std::shared_ptr<DeviceMonitor> const& deviceMonitor, std::shared_ptr<SchedulerSettings> const& schedulerSettings,
    std::shared_ptr<ISettingsWatcher> const& settingsWatcher, std::shared_ptr<SocialSettings> const& socialSettings,
    QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<UI>())
{
    m_ui->setup(this, checked(lookAndFeelManager), form);
    m_customizationManager = checked(customizationManager);
    m_hotkeyManager = checked(hotkeyManager);
    setObjectName("SettingsDialog");

    auto const& user = checked(userSettingsController);
    auto const& capture = checked(captureSettingsController);
    auto const& watcher = checked(settingsWatcher);
    if (auto* tab = m_ui->generalTab) {
        tab->SetProductSettings(user->GetProductSettings());
        tab->SetLookAndFeelManager(lookAndFeelManager);
        tab->SetUISettings(user->GetUiSettings());
        tab->SetCaptureGeneralSettings(capture->GetGeneralSettings());
        tab->SetSettingsWatcher(watcher);
    }
    if (auto* tab = m_ui->fileTab) {
        tab->SetPathSettings(user->GetPathsSettings());
        tab->SetConvertationSettings(user->GetConvertationSettings());
        tab->SetUiSettings(user->GetUiSettings());
        tab->SetSettingsManager(settingsManager);
        tab->SetSettingsWatcher(watcher);
    }
    if (auto* tab = m_ui->videoTab) {
        tab->SetVideoSettings(capture->GetVideoSettings());
        tab->SetLinksGenerator(checked(linksGenerator));
        tab->SetConvertationSettings(user->GetConvertationSettings());
        tab->SetSettingsManager(settingsManager);
        tab->SetAudioSettings(capture->GetAudioSettings());
        tab->SetSettingsWatcher(watcher);
    }
    if (auto* tab = m_ui->shorcutsTab) {
        tab->SetHotkeyManager(hotkeyManager);
        tab->SetHokeySettings(user->GetHotkeySettings());
        tab->SetSettingsWatcher(watcher);
    }
    if (auto* tab = m_ui->webCameraTab) {
        tab->SetCameraSettings(capture->GetWebCameraSettings());
        tab->SetDeviceMonitor(checked(deviceMonitor));
        tab->SetSettingsWatcher(watcher);
    }
    if (auto* tab = m_ui->effectsTab) {
        tab->SetCursorSettings(capture->GetCursorSettings());
        tab->SetKeyboardSettings(capture->GetKeyboardSettings());
        tab->SetSettingsWatcher(watcher);
    }
    if (auto* tab = m_ui->timerOptionsTab) {
        tab->SetSchedulerSettings(checked(schedulerSettings));
        tab->SetConvertationSettings(user->GetConvertationSettings());
        tab->SetPathSettings(user->GetPathsSettings());
        tab->SetSettingsWatcher(watcher);
    }
    if (auto* tab = m_ui->socialTab)
        tab->SetSocialSettings(socialSettings);

    m_tabs = {m_ui->generalTab, m_ui->fileTab, m_ui->shorcutsTab, m_ui->videoTab, m_ui->webCameraTab, m_ui->effectsTab,
        m_ui->timerOptionsTab, m_ui->socialTab};

    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &SettingsDialog::OnAccept);

    UpdateTitle();
    m_customizationManager->UpdateControls(this);

    Qt::WindowFlags flags = windowFlags();
    flags &= ~Qt::WindowContextHelpButtonHint;
    flags |= Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
        | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);

    setModal(true);
    ensurePolished();
    adjustSize();
    // The style sheet's minimum is the designed size; without one the dialog keeps the room its pages ask for.
    resize(minimumSize().expandedTo(sizeHint()));
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::SetSelectedPage(SettingDialogPage page)
{
    if (page < 0 || page >= PageCount)
        return;
    if (QWidget* widget = m_ui->page(page))
        m_ui->tabWidget->setCurrentWidget(widget);
}

void SettingsDialog::UpdateTitle()
{
    const QString title = QString::fromStdString(m_customizationManager->GetApplicationTitle());
    if (title != windowTitle())
        setWindowTitle(title);
}

void SettingsDialog::OnAccept()
{
    for (ISettingsTab* tab : m_tabs) {
        if (tab && !tab->ValidateSettings())
            return;
    }
    accept();
}

void SettingsDialog::showEvent(QShowEvent* event)
{
    m_hotkeyManager->DisableHotkeys();
    for (ISettingsTab* tab : m_tabs) {
        if (tab)
            tab->RestoreSettings();
    }
    // Restored values (long folder paths) widen the pages; the dialog grows with them, never shrinks.
    for (QWidget* page : m_ui->pageWidgets) {
        if (page && page->layout())
            page->layout()->activate();
    }
    if (layout())
        layout()->activate();
    resize(size().expandedTo(sizeHint()));
    QDialog::showEvent(event);
}

void SettingsDialog::hideEvent(QHideEvent* event)
{
    m_hotkeyManager->EnableHotkeys();
    QDialog::hideEvent(event);
}

void SettingsDialog::closeEvent(QCloseEvent* event)
{
    // Detached so that a parent going away before the scheduled deletion cannot take the dialog with it; the
    // flags are kept so that it stays a dialog.
    if (parentWidget())
        setParent(nullptr, windowFlags());
    QDialog::closeEvent(event);
}

void SettingsDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslate();
        UpdateTitle();
        return;
    }
    QDialog::changeEvent(event);
}

void SettingsDialog::ReplaceTab(SettingDialogPage page, QWidget* tab)
{
    if (page < 0 || page >= PageCount || !m_ui->page(page))
        return;
    QWidget* old = m_ui->page(page);
    const int index = m_ui->tabWidget->indexOf(old);
    const QString text = m_ui->tabWidget->tabText(index);
    m_ui->tabWidget->removeTab(index);
    m_ui->tabWidget->insertTab(index, tab, text);
    for (auto& entry : m_ui->texts) {
        if (entry.first == old)
            entry.first = tab;
    }
    m_ui->pageWidgets[page] = tab;
    m_tabs[page] = dynamic_cast<ISettingsTab*>(tab);
    old->deleteLater();
}

} // namespace Vorlix::Tarnwell::UI
