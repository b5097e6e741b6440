#include "Player/Overlay/TimerEditor.h"

#include "ui_BackgroundColorPicker.h"
#include "ui_TimerCommonPanel.h"
#include "ui_TimerPanel.h"

#include "TimerItem/TimerItem.h"

#include <libVQtUtil/WidgetTweaks.h>

#include <QHBoxLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTime>

#include <mutex>

QStringList const& TimerEditor::formats()
{
    static QStringList const list {QStringLiteral("hh:mm:ss:zzz"), QStringLiteral("mm:ss:zzz"),
        QStringLiteral("hh:mm:ss"), QStringLiteral("hh:mm"), QStringLiteral("mm:ss"), QStringLiteral("ss:zzz"),
        QStringLiteral("ss")};
    return list;
}

TimerEditor::TimerEditor(QObject* parent)
    : TitleEditor(parent)
    , m_timerUi(std::make_unique<Ui::TimerPanel>())
    , m_timerPage(new QWidget)
    , m_commonUi(std::make_unique<Ui::TimerCommonPanel>())
    , m_commonPage(new QWidget)
    , m_backgroundUi(std::make_unique<Ui::BackgroundColorPicker>())
    , m_background(new QWidget)
{
    m_timerUi->setupUi(m_timerPage);
    m_commonUi->setupUi(m_commonPage);
    m_backgroundUi->setupUi(m_background);

    Vorlix::Util::RemoveMacFocusBorder(m_commonUi->formatComboBox);
    Vorlix::Util::RemoveMacFocusBorder(m_timerUi->startTimeEdit);
    m_timerUi->startTimeEdit->setCurrentSectionIndex(2);
    m_commonUi->formatComboBox->addItems(formats());

    setSettingsPages(settingsPages() << m_timerPage.data() << m_commonPage.data());

    connect(m_commonUi->formatComboBox, &QComboBox::currentTextChanged, this, &TimerEditor::formatChosen);
    connect(m_timerUi->countdownCheckBox, &QCheckBox::stateChanged, this, &TimerEditor::countdownToggled);
    connect(m_timerUi->startTimeEdit, &QTimeEdit::timeChanged, this, &TimerEditor::startTimeEdited);
    connect(m_backgroundUi->colorPicker, &Vorlix::Gui::AdvancedColorPicker::changedColor, this,
        &TimerEditor::backgroundChosen);

    if (QHBoxLayout* layout = colorPageLayout())
        layout->insertWidget(2, m_background);
}

TimerEditor::~TimerEditor()
{
    edit(nullptr);
    for (QPointer<QWidget> const& page : {m_timerPage, m_commonPage, m_background}) {
        if (page && !page->parent())
            delete page.data();
    }
}

void TimerEditor::retranslate()
{
    TitleEditor::retranslate();
    if (m_timerPage)
        m_timerUi->retranslateUi(m_timerPage);
    if (m_commonPage)
        m_commonUi->retranslateUi(m_commonPage);
    if (m_background)
        m_backgroundUi->retranslateUi(m_background);
    // The time edit shows the chosen format, not the form's default.
    if (m_timerPage && m_timerItem)
        m_timerUi->startTimeEdit->setDisplayFormat(m_timerItem->settings().format);
}

void TimerEditor::load(Overlay::Item const& item)
{
    TitleEditor::load(item);
    m_timerItem = qobject_cast<TimerItem*>(editItem());
    if (m_timerItem)
        m_timerItem->setReadOnly(true);
    updatePanel();
}

void TimerEditor::setPresetDuration(int ms)
{
    m_presetDuration = ms;
    if (m_timerItem && m_timerItem->settings().reverse)
        updateShowTime();
}

void TimerEditor::reset()
{
    m_timerItem = nullptr;
    TitleEditor::reset();
}

void TimerEditor::updatePanel()
{
    if (!m_timerItem)
        return;
    std::lock_guard<Vorlix::RecursiveBoolLock> const guard(*this);
    TitleEditor::updatePanel();
    TimerItem::Settings const settings = m_timerItem->settings();
    if (m_commonPage) {
        int const index
            = m_commonUi->formatComboBox->findText(settings.format, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            m_commonUi->formatComboBox->setCurrentIndex(index);
    }
    updateShowTime();
    if (m_timerPage) {
        QSignalBlocker const blocker(m_timerUi->countdownCheckBox);
        m_timerUi->countdownCheckBox->setChecked(settings.reverse);
    }
    if (m_background)
        m_backgroundUi->colorPicker->setColor(settings.backgroundColor);
}

void TimerEditor::updateShowTime()
{
    if (!m_timerItem || !m_timerPage)
        return;
    TimerItem::Settings const settings = m_timerItem->settings();
    qint64 const value = qint64(settings.startTime) + (settings.reverse ? m_presetDuration : 0);
    QSignalBlocker const blocker(m_timerUi->startTimeEdit);
    m_timerUi->startTimeEdit->setTime(QTime(0, 0).addMSecs(int(qBound<qint64>(0, value, 86399999))));
}

void TimerEditor::updateStartTime()
{
    if (!m_timerItem || !m_timerPage)
        return;
    TimerItem::Settings settings = m_timerItem->settings();
    int const shown = QTime(0, 0).msecsTo(m_timerUi->startTimeEdit->time());
    settings.startTime = shown - (settings.reverse ? m_presetDuration : 0);
    m_timerItem->setSettings(settings);
}

void TimerEditor::replaceText(QString const& text)
{
    QTextDocument* document = m_timerItem ? m_timerItem->document() : nullptr;
    if (!document)
        return;
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
}

void TimerEditor::formatChosen(QString const& format)
{
    if (m_timerPage)
        m_timerUi->startTimeEdit->setDisplayFormat(format);
    if (!m_timerItem)
        return;
    TimerItem::Settings settings = m_timerItem->settings();
    settings.format = format;
    m_timerItem->setSettings(settings);
    replaceText(format);
    sendChanged();
}

void TimerEditor::countdownToggled(int state)
{
    if (!m_timerItem)
        return;
    TimerItem::Settings settings = m_timerItem->settings();
    settings.reverse = state != Qt::Unchecked;
    m_timerItem->setSettings(settings);
    updateShowTime();
    updateStartTime();
    sendChanged();
}

void TimerEditor::startTimeEdited()
{
    if (!m_timerItem)
        return;
    updateStartTime();
    sendChanged();
}

void TimerEditor::backgroundChosen(QColor const& color)
{
    if (isLocked() || !m_timerItem)
        return;
    TimerItem::Settings settings = m_timerItem->settings();
    settings.backgroundColor = color;
    m_timerItem->setSettings(settings);
    replaceText(settings.format);
    sendChanged();
}
