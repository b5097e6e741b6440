#include "Module/Common/UI/Settings/EffectsTabWidget.h"

#include "Module/Common/UI/Settings/LayoutCreator.h"

#include <SettingsController/SettingsController.h>
#include <UI/UtilUI/ConnectLabelToAbstractButton.h>
#include <libTWCaptureSettings/CaptureCursorSettings.h>
#include <libTWCaptureSettings/CaptureKeyboardSettings.h>
#include <libTWUiWidgets/ClickSoundComboBox.h>
#include <libTWUiWidgets/ColorButton.h>
#include <libTWUiWidgets/CursorHighlightPreviewWidget.h>
#include <libTWUiWidgets/VLabel.h>
#include <libVQtUi/StandardDialogs.h>

#include <corebase/NotNull.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>
#include <QTimer>

#include <utility>
#include <vector>

namespace Vorlix::Tarnwell::UI {

const QString EffectsTabWidget::FILE_NAME_TO_ADD = QStringLiteral("/* ADD SOUND */");

namespace {

constexpr int soundPathRole = Qt::UserRole + 1;
constexpr int soundNameWidth = 400;

template <class T> std::shared_ptr<T> checked(std::shared_ptr<T> const& pointer)
{
    return NotNull<std::shared_ptr<T>>(pointer).get();
}

QString translate(const char* text)
{
    return QCoreApplication::translate("EffectsTabWidget", text);
}

// A row of widgets in a frame, left to right, then a stretch.
QFrame* Row(QWidget* parent, const char* name, std::initializer_list<QWidget*> widgets, bool stretch = true)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    if (stretch)
        layout->addStretch();
    return frame;
}

} // namespace

struct EffectsTabWidget::UI
{
    QFrame* cursorEffectsGroup = nullptr;
    VLabel* cursorOptionsLabel = nullptr;
    QCheckBox* enableCursorEffects = nullptr;
    VLabel* enableEffectsCursorLabel = nullptr;
    QCheckBox* highlighCursorCheckBox = nullptr;
    VLabel* highlightCursorLabel = nullptr;
    ColorButton* highligtColorButton = nullptr;
    VLabel* highlightSizeLabel = nullptr;
    QSlider* highlightSizeSlider = nullptr;
    QCheckBox* highlightClicksCheckBox = nullptr;
    VLabel* highlightClicksLabel = nullptr;
    ColorButton* highlightClicksLeftButton = nullptr;
    ColorButton* highlightClicksRightButton = nullptr;
    QCheckBox* mouseClickSoundCheckBox = nullptr;
    VLabel* mouseClickSoundLabel = nullptr;
    ClickSoundComboBox* mouseClickBox = nullptr;
    QPushButton* deleteCustomAudio = nullptr;
    QPushButton* resetToDefaultButton = nullptr;
    CursorHighlightPreviewWidget* cursorHighlighPreview = nullptr;
    QFrame* keystrokeEffectsGroup = nullptr;
    VLabel* keystrokeLabel = nullptr;
    QButtonGroup* radioButtonGroup = nullptr;
    QRadioButton* disableCaptureKeystrokesButton = nullptr;
    VLabel* disableCaptureKeystrokesLabel = nullptr;
    QRadioButton* keystrokesShortcutOnlyButton = nullptr;
    VLabel* keystrokesShortcutsOnlyLabel = nullptr;
    QRadioButton* allKeystrokesButton = nullptr;
    VLabel* allKeystrokesLabel = nullptr;
    // Labels and their source texts, for every language change.
    std::vector<std::pair<VLabel*, const char*>> texts;

    template <class W> W* make(QWidget* parent, const char* name) { return Util::CreateNamed<W>(parent, name); }

    VLabel* label(QWidget* parent, const char* name, const char* text)
    {
        auto* widget = make<VLabel>(parent, name);
        texts.emplace_back(widget, text);
        return widget;
    }

    void setup(QWidget* page)
    {
        cursorEffectsGroup = make<QFrame>(page, "cursorEffectsGroup");
        QWidget* group = cursorEffectsGroup;
        cursorOptionsLabel
            = label(group, "cursorOptionsLabel", QT_TRANSLATE_NOOP("EffectsTabWidget", "Cursor options"));
        enableCursorEffects = make<QCheckBox>(group, "enableCursorEffects");
        enableEffectsCursorLabel = label(
            group, "enableEffectsCursorLabel", QT_TRANSLATE_NOOP("EffectsTabWidget", "Show cursor on recording"));
        highlighCursorCheckBox = make<QCheckBox>(group, "highlighCursorCheckBox");
        highlightCursorLabel
            = label(group, "highlightCursorLabel", QT_TRANSLATE_NOOP("EffectsTabWidget", "Highlight cursor"));
        highligtColorButton = make<ColorButton>(group, "highligtColorButton");
        highligtColorButton->SetAlphaEnabled(true);
        highligtColorButton->SetMaxAlpha(0.8);
        highligtColorButton->SetColorRect(QRect(QPoint(0, 0), QPoint(14, 14)));
        highlightSizeLabel = label(group, "highlightSizeLabel", QT_TRANSLATE_NOOP("EffectsTabWidget", "Size:"));
        highlightSizeSlider = make<QSlider>(group, "highlightSizeSlider");
        highlightSizeSlider->setOrientation(Qt::Horizontal);
        highlightClicksCheckBox = make<QCheckBox>(group, "highlightClicksCheckBox");
        highlightClicksLabel
            = label(group, "highlightClicksLabel", QT_TRANSLATE_NOOP("EffectsTabWidget", "Highlight clicks"));
        highlightClicksLeftButton = make<ColorButton>(group, "highlightClicksLeftButton");
        highlightClicksRightButton = make<ColorButton>(group, "highlightClicksRightButton");
        for (ColorButton* button : {highlightClicksLeftButton, highlightClicksRightButton}) {
            button->SetColorRect(QRect(QPoint(33, 7), QPoint(47, 21)));
            button->setIconSize(QSize(12, 18));
        }
        mouseClickSoundCheckBox = make<QCheckBox>(group, "mouseClickSoundCheckBox");
        mouseClickSoundLabel
            = label(group, "mouseClickSoundLabel", QT_TRANSLATE_NOOP("EffectsTabWidget", "Mouse click sound"));
        mouseClickBox = make<ClickSoundComboBox>(group, "mouseClickBox");
        deleteCustomAudio = make<QPushButton>(group, "deleteCustomAudio");
        resetToDefaultButton = make<QPushButton>(group, "resetToDefaultButton");
        cursorHighlighPreview = make<CursorHighlightPreviewWidget>(group, "cursorHighlighPreview");

        const Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        auto* grid = new QGridLayout(group);
        grid->setVerticalSpacing(0);
        grid->addWidget(cursorOptionsLabel, 0, 0, 1, 2, align);
        grid->addWidget(
            Row(group, "showCursorFrame", {enableCursorEffects, enableEffectsCursorLabel}), 1, 0, 1, 2, align);
        grid->addWidget(
            Row(group, "highlightCursorFrame", {highlighCursorCheckBox, highlightCursorLabel, highligtColorButton}), 2,
            0, 1, 2, align);
        grid->addWidget(Row(group, "highlightSizeFrame", {highlightSizeLabel, highlightSizeSlider}), 3, 0, align);
        grid->addWidget(
            Row(group, "highlightClicksFrame", {highlightClicksCheckBox, highlightClicksLabel}), 4, 0, align);
        grid->addWidget(
            Row(group, "highlightClicksButtonFrame", {highlightClicksLeftButton, highlightClicksRightButton}, false), 5,
            0, align);
        grid->addWidget(
            Row(group, "mouseClickSoundFrame", {mouseClickSoundCheckBox, mouseClickSoundLabel}), 6, 0, align);
        grid->addWidget(Row(group, "customSoundFrame", {mouseClickBox, deleteCustomAudio}), 7, 0, align);
        grid->addWidget(resetToDefaultButton, 7, 1, align);
        grid->addWidget(cursorHighlighPreview, 2, 1, 4, 1, align);

        keystrokeEffectsGroup = make<QFrame>(page, "keystrokeEffectsGroup");
        group = keystrokeEffectsGroup;
        keystrokeLabel
            = label(group, "keystrokeLabel", QT_TRANSLATE_NOOP("EffectsTabWidget", "Keystroke recording opetions"));
        radioButtonGroup = new QButtonGroup(group);
        radioButtonGroup->setObjectName("radioButtonGroup");
        radioButtonGroup->setExclusive(true);
        disableCaptureKeystrokesButton = make<QRadioButton>(group, "disableCaptureKeystrokesButton");
        disableCaptureKeystrokesLabel = label(
            group, "disableCaptureKeystrokesLabel", QT_TRANSLATE_NOOP("EffectsTabWidget", "Do not capture keystrokes"));
        keystrokesShortcutOnlyButton = make<QRadioButton>(group, "keystrokesShortcutOnlyButton");
        keystrokesShortcutsOnlyLabel = label(
            group, "keystrokesShortcutsOnlyLabel", QT_TRANSLATE_NOOP("EffectsTabWidget", "Keyboard shortcuts only"));
        allKeystrokesButton = make<QRadioButton>(group, "allKeystrokesButton");
        allKeystrokesLabel
            = label(group, "allKeystrokesLabel", QT_TRANSLATE_NOOP("EffectsTabWidget", "All keystrokes"));
        auto* keys = new QGridLayout(group);
        keys->addWidget(keystrokeLabel, 0, 0, 1, 2);
        int row = 1;
        for (auto [button, text] : {std::pair {disableCaptureKeystrokesButton, disableCaptureKeystrokesLabel},
                 std::pair {keystrokesShortcutOnlyButton, keystrokesShortcutsOnlyLabel},
                 std::pair {allKeystrokesButton, allKeystrokesLabel}}) {
            radioButtonGroup->addButton(button);
            keys->addWidget(button, row, 0);
            keys->addWidget(text, row, 1);
            Util::ConnectLabelToAbstractButton(text, button);
            ++row;
        }
        // The buttons' column is as narrow as a button, so that each label sits next to its button.
        keys->setColumnStretch(1, 1);

        Util::ConnectLabelToAbstractButton(enableEffectsCursorLabel, enableCursorEffects);
        Util::ConnectLabelToAbstractButton(highlightCursorLabel, highlighCursorCheckBox);
        Util::ConnectLabelToAbstractButton(highlightClicksLabel, highlightClicksCheckBox);
        Util::ConnectLabelToAbstractButton(mouseClickSoundLabel, mouseClickSoundCheckBox);

        auto* layout = Util::LayoutCreator<QVBoxLayout, Util::ZeroContentsMarginPolicy, Util::ZeroSpacingPolicy,
            Util::FixedSizeConstraintPolicy>()(page);
        layout->addWidget(cursorEffectsGroup);
        layout->addWidget(keystrokeEffectsGroup);
        retranslate();
    }

    void retranslate()
    {
        for (auto const& [label, text] : texts)
            label->setOriginalText(translate(text));
        resetToDefaultButton->setText(translate(QT_TRANSLATE_NOOP("EffectsTabWidget", "Reset")));
    }
};

EffectsTabWidget::EffectsTabWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<UI>())
{
    m_ui->setup(this);
    m_ui->highlightSizeSlider->setRange(6, 80);
    Connect();
}

EffectsTabWidget::~EffectsTabWidget() = default;

void EffectsTabWidget::SetCursorSettings(std::shared_ptr<CaptureCursorSettings> const& settings)
{
    m_cursor = checked(settings);
}

void EffectsTabWidget::SetKeyboardSettings(std::shared_ptr<CaptureKeyboardSettings> const& settings)
{
    m_keyboard = checked(settings);
}

void EffectsTabWidget::SetSettingsWatcher(std::shared_ptr<ISettingsWatcher> const& watcher)
{
    m_watcher = watcher;
}

void EffectsTabWidget::Connect()
{
    UI& ui = *m_ui;
    connect(ui.highlighCursorCheckBox, &QCheckBox::toggled, this, &EffectsTabWidget::EnableCursorHighlight);
    connect(ui.highlighCursorCheckBox, &QCheckBox::toggled, this, &EffectsTabWidget::EnableCursorPreview);
    connect(ui.highlightClicksCheckBox, &QCheckBox::toggled, this, &EffectsTabWidget::EnableClickHighlight);
    connect(ui.mouseClickSoundCheckBox, &QCheckBox::toggled, this, &EffectsTabWidget::EnableClickSound);
    connect(ui.highlightSizeSlider, &QSlider::valueChanged, ui.cursorHighlighPreview,
        &CursorHighlightPreviewWidget::SetDiameter);
    connect(ui.highligtColorButton, &ColorButton::ColorChanged, ui.cursorHighlighPreview,
        &CursorHighlightPreviewWidget::SetColor);

    // Each control reports through the watcher's operation of its setting.
    using BoolReport = void (*)(ISettingsWatcher&, bool);
    const std::pair<QCheckBox*, BoolReport> boxes[] = {
        {ui.enableCursorEffects, [](ISettingsWatcher& watcher, bool on) { watcher.OnCursorEnabledChanged(on); }},
        {ui.highlighCursorCheckBox,
            [](ISettingsWatcher& watcher, bool on) { watcher.OnCursorHighlightEnabledChanged(on); }},
        {ui.highlightClicksCheckBox,
            [](ISettingsWatcher& watcher, bool on) { watcher.OnClicksHighlightEnabledChanged(on); }},
        {ui.mouseClickSoundCheckBox, [](ISettingsWatcher& watcher, bool on) { watcher.OnUseClickSoundsChanged(on); }},
    };
    for (auto [box, report] : boxes) {
        connect(box, &QCheckBox::stateChanged, this, [this, report = report](int state) {
            if (m_watcher)
                report(*m_watcher, state == Qt::Checked);
        });
    }
    using ColourReport = void (*)(ISettingsWatcher&, const QColor&);
    const std::pair<ColorButton*, ColourReport> colours[] = {
        {ui.highligtColorButton,
            [](ISettingsWatcher& watcher, const QColor& colour) { watcher.OnCursorHighlightColorChanged(colour); }},
        {ui.highlightClicksLeftButton,
            [](ISettingsWatcher& watcher, const QColor& colour) { watcher.OnLeftClicksHighlightColorChanged(colour); }},
        {ui.highlightClicksRightButton,
            [](ISettingsWatcher& watcher, const QColor& colour) {
                watcher.OnRightClicksHighlightColorChanged(colour);
            }},
    };
    for (auto [button, report] : colours) {
        connect(button, &ColorButton::ColorChanged, this, [this, report = report](const QColor& colour) {
            if (m_watcher)
                report(*m_watcher, colour);
        });
    }
    connect(ui.highlightSizeSlider, &QSlider::valueChanged, this, [this](int value) {
        if (m_watcher)
            m_watcher->OnCursorHighlightSizeChanged(value);
    });
    const std::pair<QRadioButton*, TypeRecordKeystrokes> keystrokes[] = {
        {ui.disableCaptureKeystrokesButton, TypeRecordKeystrokes::None},
        {ui.allKeystrokesButton, TypeRecordKeystrokes::All},
        {ui.keystrokesShortcutOnlyButton, TypeRecordKeystrokes::HotkeysOnly},
    };
    // Reported on and off alike: the group switches the old one off first, so the chosen type comes last.
    for (auto [button, type] : keystrokes) {
        connect(button, &QRadioButton::toggled, this, [this, type = type](bool) {
            if (m_watcher)
                m_watcher->OnRecordKeystrokeTypeChanged(type);
        });
    }
    connect(
        ui.mouseClickBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &EffectsTabWidget::OnSoundSelected);
    connect(ui.deleteCustomAudio, &QPushButton::clicked, this, &EffectsTabWidget::OnDeleteSound);
    connect(ui.resetToDefaultButton, &QPushButton::clicked, this, &EffectsTabWidget::OnReset);
}

void EffectsTabWidget::EnableCursorHighlight(bool on)
{
    m_ui->highligtColorButton->setEnabled(on);
    m_ui->highlightSizeLabel->setEnabled(on);
    m_ui->highlightSizeSlider->setEnabled(on);
    m_ui->cursorHighlighPreview->setEnabled(
        m_ui->highlighCursorCheckBox->isChecked() || m_ui->highlightClicksCheckBox->isChecked());
}

void EffectsTabWidget::EnableCursorPreview(bool on)
{
    m_ui->cursorHighlighPreview->setEnabled(
        on && (m_ui->highlighCursorCheckBox->isChecked() || m_ui->highlightClicksCheckBox->isChecked()));
}

void EffectsTabWidget::EnableClickHighlight(bool on)
{
    m_ui->highlightClicksLeftButton->setEnabled(on);
    m_ui->highlightClicksRightButton->setEnabled(on);
    m_ui->cursorHighlighPreview->setEnabled(
        m_ui->highlighCursorCheckBox->isChecked() || m_ui->highlightClicksCheckBox->isChecked());
}

void EffectsTabWidget::EnableClickSound(bool on)
{
    m_ui->mouseClickBox->setEnabled(on);
    m_ui->deleteCustomAudio->setEnabled(on);
}

void EffectsTabWidget::OnSoundSelected(int index)
{
    // No item: a stored sound that is not listed; it stays the current one rather than turning into the default.
    if (index < 0)
        return;
    const QString data = m_ui->mouseClickBox->itemData(index, soundPathRole).toString();
    if (data == FILE_NAME_TO_ADD) {
        // Not from inside the box's own signal: the file dialog runs an event loop of its own.
        QTimer::singleShot(0, this, &EffectsTabWidget::AddCustomClickSound);
        return;
    }
    m_currentSound = data;
    if (m_watcher)
        m_watcher->OnCustomClickDownSoundChanged(m_currentSound);
    m_ui->deleteCustomAudio->setVisible(!data.isEmpty());
}

void EffectsTabWidget::AddCustomClickSound()
{
    const QString folder = m_currentSound.isEmpty() ? QDir::home().absolutePath() : m_currentSound;
    const QString file = Gui::StandardDialogs::getOpenFileName(this,
        translate(QT_TRANSLATE_NOOP("EffectsTabWidget", "Select a click down sound file")), folder,
        translate(QT_TRANSLATE_NOOP("EffectsTabWidget",
            "Sounds (*.wav *.wave *.mp3 *.aiff *.aif *.aifc *.au *.snd);; WAV (*.wav *.wave);; MP3 (*.mp3);; AIFF "
            "(*.aiff *.aif *.aifc);; AU (*.au *.snd)")));
    ClickSoundComboBox* box = m_ui->mouseClickBox;
    if (!file.isEmpty() && !m_customSounds.contains(file, Qt::CaseSensitive)) {
        m_customSounds.append(file);
        m_currentSound = file;
        const QSignalBlocker blocker(box);
        const int index = box->count() - 2;
        box->insertItem(
            index, box->fontMetrics().elidedText(QFileInfo(file).fileName(), Qt::ElideMiddle, soundNameWidth));
        box->setItemData(index, file, soundPathRole);
        box->setCurrentIndex(index);
        m_ui->deleteCustomAudio->setVisible(true);
        if (m_watcher) {
            m_watcher->OnCustomClickDownSoundListChanged(m_customSounds);
            m_watcher->OnCustomClickDownSoundChanged(m_currentSound);
        }
        return;
    }
    SelectCurrentSound();
}

void EffectsTabWidget::SelectCurrentSound()
{
    m_ui->mouseClickBox->setCurrentIndex(
        m_ui->mouseClickBox->findData(m_currentSound, soundPathRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void EffectsTabWidget::OnDeleteSound()
{
    m_ui->deleteCustomAudio->hide();
    m_customSounds.removeAll(m_currentSound);
    const int index = m_ui->mouseClickBox->currentIndex();
    m_ui->mouseClickBox->setCurrentIndex(0);
    m_ui->mouseClickBox->removeItem(index);
    if (m_watcher)
        m_watcher->OnCustomClickDownSoundListChanged(m_customSounds);
}

void EffectsTabWidget::OnReset()
{
    m_cursor->ResetCursorEffectsSettingsToDefaults();
    RestoreCursorEffects();
}

void EffectsTabWidget::RestoreSettings()
{
    RestoreCursorEffects();
    switch (m_keyboard->GetTypeRecordKeystrokes()) {
    case TypeRecordKeystrokes::None:
        m_ui->disableCaptureKeystrokesButton->setChecked(true);
        break;
    case TypeRecordKeystrokes::All:
        m_ui->allKeystrokesButton->setChecked(true);
        break;
    case TypeRecordKeystrokes::HotkeysOnly:
        m_ui->keystrokesShortcutOnlyButton->setChecked(true);
        break;
    }
}

void EffectsTabWidget::RestoreCursorEffects()
{
    UI& ui = *m_ui;
    const bool highlight = m_cursor->IsCursorHighlightEnabled();
    const bool clicks = m_cursor->IsClicksHighlightEnabled();
    const bool sounds = m_cursor->IsUseClickSoundsEnabled();
    ui.enableCursorEffects->setChecked(m_cursor->IsCursorEnabled());
    ui.highlighCursorCheckBox->setChecked(highlight);
    ui.highlightClicksCheckBox->setChecked(clicks);
    ui.mouseClickSoundCheckBox->setChecked(sounds);
    ui.highligtColorButton->SetColor(m_cursor->GetCursorHighlightColor());
    ui.highlightClicksLeftButton->SetColor(m_cursor->GetLeftClicksHighlightColor());
    ui.highlightClicksRightButton->SetColor(m_cursor->GetRightClicksHighlightColor());
    ui.highlightSizeSlider->setValue(m_cursor->GetCursorHighlightSize());
    m_customSounds = m_cursor->GetCustomClickDownSoundList();
    m_currentSound = m_cursor->GetCustomClickDownSound();

    ui.highligtColorButton->setEnabled(highlight);
    ui.highlightSizeLabel->setEnabled(highlight);
    ui.highlightSizeSlider->setEnabled(highlight);
    ui.highlightClicksLeftButton->setEnabled(clicks);
    ui.highlightClicksRightButton->setEnabled(clicks);
    ui.cursorHighlighPreview->setEnabled(highlight);
    ui.mouseClickBox->setEnabled(sounds);
    ui.deleteCustomAudio->setEnabled(sounds);

    FillSoundBox();
    SelectCurrentSound();
    ui.deleteCustomAudio->setVisible(ui.mouseClickBox->currentIndex() > 0);
}

void EffectsTabWidget::FillSoundBox()
{
    ClickSoundComboBox* box = m_ui->mouseClickBox;
    const QSignalBlocker blocker(box);
    box->clear();
    box->Model()->clear();
    box->addItem(translate(QT_TRANSLATE_NOOP("EffectsTabWidget", "Default")), QString());
    box->setItemData(0, QString(), soundPathRole);
    for (const QString& sound : m_customSounds) {
        box->addItem(box->fontMetrics().elidedText(QFileInfo(sound).fileName(), Qt::ElideMiddle, soundNameWidth));
        box->setItemData(box->count() - 1, sound, soundPathRole);
    }
    box->insertSeparator(box->count());
    box->addItem(translate(QT_TRANSLATE_NOOP("EffectsTabWidget", "Add sound...")));
    box->setItemData(box->count() - 1, FILE_NAME_TO_ADD, soundPathRole);
}

void EffectsTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        const int index = m_ui->mouseClickBox->currentIndex();
        m_ui->retranslate();
        FillSoundBox();
        if (index >= 0)
            m_ui->mouseClickBox->setCurrentIndex(index);
    }
    QWidget::changeEvent(event);
}

} // namespace Vorlix::Tarnwell::UI
