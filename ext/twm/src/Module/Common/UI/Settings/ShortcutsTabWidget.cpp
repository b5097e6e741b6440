#include "Module/Common/UI/Settings/ShortcutsTabWidget.h"

#include "Module/Common/UI/Settings/LayoutCreator.h"

#include <SettingsController/SettingsController.h>
#include <libApplication/AlertBox.h>
#include <libTWHotkey/GlobalHotkey.h>
#include <libTWHotkey/GlobalHotkeyManager.h>
#include <libTWHotkey/HotkeyRecordButton.h>
#include <libTWInt/CapturePresetId.h>
#include <libTWUiWidgets/VLabel.h>
#include <libTWUserSettings/HotkeySettings.h>
#include <libVQtUtil/WidgetTweaks.h>

#include <corebase/NotNull.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>

#include <utility>
#include <vector>

namespace Vorlix::Tarnwell::UI {

using App::HotkeyRecordButton;

namespace {

template <class T> std::shared_ptr<T> checked(std::shared_ptr<T> const& pointer)
{
    return NotNull<std::shared_ptr<T>>(pointer).get();
}

const char* const systemCollisionText = QT_TRANSLATE_NOOP("ShortcutsTabWidget",
    "The key combination you have entered is already used as a system shortcut. Please choose a different "
    "combination.");
const char* const appCollisionText = QT_TRANSLATE_NOOP("ShortcutsTabWidget",
    "The key combination you have entered is already used as a Vorlix Tarnwell shortcut. Please choose a different "
    "combination.");
const char* const systemCollisionQuestion = QT_TRANSLATE_NOOP("ShortcutsTabWidget",
    "You have set a custom keyboard shortcut that is already registered as a system shortcut and cannot be used. "
    "Click Change Shortcuts to set a different shortcut. If you click Continue, the custom shortcut will be "
    "inactive.");

QKeySequence FromText(const std::string& text)
{
    return QKeySequence::fromString(QString::fromUtf8(text.c_str()), QKeySequence::PortableText);
}

std::string ToText(const QKeySequence& sequence)
{
    return sequence.toString(QKeySequence::PortableText).toUtf8().toStdString();
}

} // namespace

struct ShortcutsTabWidget::UI
{
    struct Text
    {
        QLabel* label;
        const char* context;
        const char* source;
    };

    VLabel* title = nullptr;
    VLabel* hotkeyConflictLabel = nullptr;
    QScrollArea* hotkeysList = nullptr;
    QWidget* hotkeysArea = nullptr;
    QFrame* commonGroupFrame = nullptr;
    HotkeyRecordButton* startStopHotkey = nullptr;
    HotkeyRecordButton* pauseResumeHotkey = nullptr;
    HotkeyRecordButton* screenshotHotkey = nullptr;
    QFrame* screenshotPresetsFrame = nullptr;
    QFrame* recPresetsFrame = nullptr;
    QPushButton* resetButton = nullptr;
    QFrame* shortcutsBottomSpacer = nullptr;
    // Preset id and its button, in the order of the presets.
    std::vector<std::pair<std::string, HotkeyRecordButton*>> presetButtons;
    std::vector<Text> texts;

    template <class W> W* make(QWidget* parent, const char* name) { return Util::CreateNamed<W>(parent, name); }

    template <class L> L* label(QWidget* parent, const char* name, const char* source, const char* context)
    {
        auto* widget = make<L>(parent, name);
        texts.push_back({widget, context, source});
        return widget;
    }

    void setup(QWidget* page)
    {
        const char* own = "ShortcutsTabWidget";
        const char* presets = "CapturePresetManager";
        title = label<VLabel>(page, "title",
            QT_TRANSLATE_NOOP("ShortcutsTabWidget",
                "Click in the Keyboard Shortcut field and press the key combination that you want to assign to the "
                "menu command."),
            own);
        title->setWordWrap(true);
        title->setEliding(false);
        hotkeyConflictLabel = label<VLabel>(page, "hotkeyConflictLabel",
            QT_TRANSLATE_NOOP("ShortcutsTabWidget",
                "The key combination you have entered is invalid. You must use at least one modifier key with one "
                "alphanumeric key."),
            own);
        hotkeyConflictLabel->setWordWrap(true);
        // Both wrap over lines: they are read whole rather than cut at the width of one.
        hotkeyConflictLabel->setEliding(false);
        hotkeysList = make<QScrollArea>(page, "hotkeysList");
        hotkeysArea = make<QWidget>(nullptr, "hotkeysArea");

        commonGroupFrame = make<QFrame>(hotkeysArea, "commonGroupFrame");
        auto* common = new QGridLayout(commonGroupFrame);
        common->addWidget(
            label<QLabel>(commonGroupFrame, "commonGroupLabel", QT_TRANSLATE_NOOP("ShortcutsTabWidget", "Common"), own),
            0, 0);
        const struct
        {
            const char* labelName;
            const char* text;
            const char* buttonName;
            HotkeyRecordButton** button;
        } rows[] = {
            {"startStopLabel", QT_TRANSLATE_NOOP("ShortcutsTabWidget", "Start/Stop capture"), "startStopHotkey",
                &startStopHotkey},
            {"pauseResumeLabel", QT_TRANSLATE_NOOP("ShortcutsTabWidget", "Pause/Resume capture"), "pauseResumeHotkey",
                &pauseResumeHotkey},
            {"screenshotLabel", QT_TRANSLATE_NOOP("ShortcutsTabWidget", "Take a screenshot"), "screenshotHotkey",
                &screenshotHotkey},
        };
        int row = 1;
        for (auto const& entry : rows) {
            common->addWidget(label<VLabel>(commonGroupFrame, entry.labelName, entry.text, own), row, 0);
            *entry.button = make<HotkeyRecordButton>(commonGroupFrame, entry.buttonName);
            common->addWidget(*entry.button, row, 1);
            ++row;
        }

        screenshotPresetsFrame = make<QFrame>(hotkeysArea, "screenshotPresetsFrame");
        auto* screenshots = new QGridLayout(screenshotPresetsFrame);
        screenshots->addWidget(label<QLabel>(screenshotPresetsFrame, "screenshotPresetsGroupLabel",
                                   QT_TRANSLATE_NOOP("ShortcutsTabWidget", "Screenshot presets"), own),
            0, 0);
        recPresetsFrame = make<QFrame>(hotkeysArea, "recPresetsFrame");
        auto* records = new QGridLayout(recPresetsFrame);
        records->addWidget(label<QLabel>(recPresetsFrame, "recPresetsGroupLabel",
                               QT_TRANSLATE_NOOP("ShortcutsTabWidget", "Capture presets"), own),
            0, 0);
        namespace Id = TW::CapturePresetId;
        const struct
        {
            const char* id;
            const char* labelName;
            const char* text;
        } presetRows[] = {
            {Id::FULLSCREEN_IMAGE, "fullscreenScreenshotPresetLabel",
                QT_TRANSLATE_NOOP("CapturePresetManager", "Fullscreen screenshot")},
            {Id::LAST_IMAGE, "repeatLastScreenshotPresetLabel",
                QT_TRANSLATE_NOOP("CapturePresetManager", "Repeat last capture")},
            {Id::SCROLL_IMAGE, "scrollingWndScreenshotPresetLabel",
                QT_TRANSLATE_NOOP("CapturePresetManager", "Web-page screenshot")},
            {Id::REGION_IMAGE, "regionScreenshotPresetLabel",
                QT_TRANSLATE_NOOP("CapturePresetManager", "Region screenshot")},
            {Id::FULLSCREEN_RECORD, "fullscreenRecPresetLabel",
                QT_TRANSLATE_NOOP("CapturePresetManager", "Fullscreen recording")},
            {Id::LAST_RECORD, "repeatLastRecPresetLabel",
                QT_TRANSLATE_NOOP("CapturePresetManager", "Repeat last recording")},
            {Id::REGION_RECORD, "regionRecPresetLabel", QT_TRANSLATE_NOOP("CapturePresetManager", "Record region")},
        };
        const std::string recordPrefix = Id::RECORD_PREFIX;
        int screenshotRow = 1;
        int recordRow = 1;
        for (auto const& preset : presetRows) {
            const std::string id = preset.id;
            const bool record = id.compare(0, recordPrefix.size(), recordPrefix) == 0;
            QFrame* frame = record ? recPresetsFrame : screenshotPresetsFrame;
            auto* grid = static_cast<QGridLayout*>(frame->layout());
            int& at = record ? recordRow : screenshotRow;
            auto* button = new HotkeyRecordButton(frame);
            button->setObjectName(QString::fromStdString("preset:" + id));
            grid->addWidget(label<VLabel>(frame, preset.labelName, preset.text, presets), at, 0);
            grid->addWidget(button, at, 1);
            ++at;
            presetButtons.emplace_back(id, button);
        }

        auto* area = new QGridLayout(hotkeysArea);
        area->setContentsMargins(0, 0, 0, 0);
        area->setSpacing(0);
        area->addWidget(commonGroupFrame, 0, 0);
        area->addWidget(screenshotPresetsFrame, 1, 0);
        area->addWidget(recPresetsFrame, 2, 0);
        area->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
        hotkeysList->setWidget(hotkeysArea);
        hotkeysList->setWidgetResizable(true);
        hotkeysList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        hotkeysList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

        resetButton = make<QPushButton>(page, "resetButton");
        shortcutsBottomSpacer = make<QFrame>(page, "shortcutsBottomSpacer");
        // The dialog's OK and Cancel float over the page's bottom: the spacer keeps them off the reset button.
        shortcutsBottomSpacer->setMinimumHeight(resetButton->sizeHint().height());
        auto* grid = new QGridLayout(page);
        grid->addWidget(title, 0, 0);
        grid->addWidget(hotkeyConflictLabel, 0, 0);
        grid->addWidget(hotkeysList, 1, 0);
        grid->addWidget(resetButton, 2, 0, Qt::AlignRight);
        grid->addWidget(shortcutsBottomSpacer, 3, 0);
        retranslate();
    }

    void retranslate()
    {
        for (auto const& text : texts) {
            const QString translated = QCoreApplication::translate(text.context, text.source);
            if (auto* elided = qobject_cast<VLabel*>(text.label))
                elided->setOriginalText(translated);
            else
                text.label->setText(translated);
        }
        resetButton->setText(QCoreApplication::translate("ShortcutsTabWidget", "Reset to Default"));
    }
};

ShortcutsTabWidget::ShortcutsTabWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<UI>())
{
    m_ui->setup(this);
    m_ui->hotkeyConflictLabel->hide();
    for (auto* button : findChildren<HotkeyRecordButton*>()) {
        connect(button, &HotkeyRecordButton::RecordingSuccessfully, this, &ShortcutsTabWidget::CheckHotkeysCollision);
        connect(button, &HotkeyRecordButton::RecordingHotkeyChanged, this, &ShortcutsTabWidget::ShowValidity);
        connect(button, &HotkeyRecordButton::RecordingStoped, this, [this] {
            m_ui->hotkeyConflictLabel->hide();
            m_ui->title->show();
        });
    }
    connect(m_ui->resetButton, &QPushButton::clicked, this, &ShortcutsTabWidget::Reset);
    using Report = void (*)(ISettingsWatcher&, const std::string&);
    const std::pair<HotkeyRecordButton*, Report> reports[] = {
        {m_ui->startStopHotkey,
            [](ISettingsWatcher& watcher, const std::string& key) {
                watcher.OnGlobalHotkeyStartStopCaptureChanged(key);
            }},
        {m_ui->pauseResumeHotkey,
            [](ISettingsWatcher& watcher, const std::string& key) {
                watcher.OnGlobalHotkeyPauseResumeCaptureChanged(key);
            }},
        {m_ui->screenshotHotkey,
            [](ISettingsWatcher& watcher, const std::string& key) {
                watcher.OnGlobalHotkeyTakeScreenshotChanged(key);
            }},
    };
    for (auto [button, report] : reports) {
        connect(button, &HotkeyRecordButton::HotkeyChanged, this,
            [this, report = report](const QKeySequence& hotkey, const QKeySequence&) {
                if (m_watcher)
                    report(*m_watcher, ToText(hotkey));
            });
    }
}

ShortcutsTabWidget::~ShortcutsTabWidget() = default;

void ShortcutsTabWidget::SetHotkeyManager(std::shared_ptr<GlobalHotkeyManager> const& manager)
{
    m_hotkeyManager = checked(manager);
}

void ShortcutsTabWidget::SetHokeySettings(std::shared_ptr<HotkeySettings> const& settings)
{
    m_hotkeys = checked(settings);
}

void ShortcutsTabWidget::SetSettingsWatcher(std::shared_ptr<ISettingsWatcher> const& watcher)
{
    m_watcher = watcher;
}

void ShortcutsTabWidget::RestoreSettings()
{
    if (!m_hotkeys)
        return;
    m_ui->startStopHotkey->SetHotkey(FromText(m_hotkeys->GetGlobalHotkeyStartStopCapture()));
    m_ui->pauseResumeHotkey->SetHotkey(FromText(m_hotkeys->GetGlobalHotkeyPauseResumeCapture()));
    m_ui->screenshotHotkey->SetHotkey(FromText(m_hotkeys->GetGlobalHotkeyTakeScreenshot()));
    // Marks of an earlier showing would refuse OK for a clash that may be gone.
    CheckHotkeysCollision();
}

void ShortcutsTabWidget::ShowValidity(const QKeySequence& sequence)
{
    constexpr int modifiers = Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::META;
    const bool invalid = sequence.isEmpty() || sequence.count() > 1 || (sequence[0] & modifiers) == 0;
    m_ui->hotkeyConflictLabel->setVisible(invalid);
    m_ui->title->setVisible(!invalid);
}

void ShortcutsTabWidget::CheckHotkeysCollision()
{
    QMap<QString, QKeySequence> proposed;
    proposed.insert(QString::fromLatin1(TW::Hotkey::CAPTURE_START_STOP), m_ui->startStopHotkey->GetHotkey());
    proposed.insert(QString::fromLatin1(TW::Hotkey::CAPTURE_PAUSE_RESUME), m_ui->pauseResumeHotkey->GetHotkey());
    proposed.insert(QString::fromLatin1(TW::Hotkey::TAKE_SCREENSHOT), m_ui->screenshotHotkey->GetHotkey());
    m_systemCollision = false;
    m_appCollision = false;
    if (!m_hotkeyManager)
        return;
    const auto collisions = m_hotkeyManager->CheckCollision(proposed);
    for (auto* button : findChildren<HotkeyRecordButton*>()) {
        const auto found = collisions.constFind(button->GetHotkey());
        if (button->GetHotkey().isEmpty() || found == collisions.cend()) {
            Vorlix::Util::ApplyWidgetStyle(button, QString(), "SubStyle");
            button->setToolTip(QString());
            continue;
        }
        switch (found.value()) {
        case GlobalHotkeyManager::SystemCollision:
            m_systemCollision = true;
            Vorlix::Util::ApplyWidgetStyle(button, "SystemCollision", "SubStyle");
            button->setToolTip(QCoreApplication::translate("ShortcutsTabWidget", systemCollisionText));
            break;
        case GlobalHotkeyManager::AppCollision:
            m_appCollision = true;
            Vorlix::Util::ApplyWidgetStyle(button, "AppCollision", "SubStyle");
            button->setToolTip(QCoreApplication::translate("ShortcutsTabWidget", appCollisionText));
            break;
        }
    }
}

void ShortcutsTabWidget::Reset()
{
    if (!m_hotkeys)
        return;
    // Stored keys are portable texts; the native form would read localized modifier names.
    m_ui->startStopHotkey->SetHotkey(FromText(HotkeySettings::GetDefaulGlobalStartStopHotkey()));
    m_ui->pauseResumeHotkey->SetHotkey(FromText(HotkeySettings::GetDefaulGlobalPauseResumeHotkey()));
    m_ui->screenshotHotkey->SetHotkey(FromText(HotkeySettings::GetDefaulGlobalTakeScreenshotHotkey()));
    CheckHotkeysCollision();
}

bool ShortcutsTabWidget::ValidateSettings()
{
    if (m_appCollision) {
        App::AlertBox::Exec(0, QString(), QCoreApplication::translate("ShortcutsTabWidget", appCollisionText),
            QMessageBox::Ok, this, App::AlertBox::DefaultFlags);
        return false;
    }
    if (m_systemCollision) {
        return App::AlertBox::Exec(0, QString(),
                   QCoreApplication::translate("ShortcutsTabWidget", systemCollisionQuestion),
                   QMessageBox::Ok | QMessageBox::Cancel, this, App::AlertBox::DefaultFlags)
            == QMessageBox::Ok;
    }
    return true;
}

void ShortcutsTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslate();
    QWidget::changeEvent(event);
}

} // namespace Vorlix::Tarnwell::UI
