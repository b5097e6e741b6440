#include "gui/HotkeyDialog.h"

#include "Application.h"
#include "Workaround.h"
#include "ui_HotkeyDialog.h"

#include <appactions/ActionParser.h>
#include <appactions/HotkeyActionHandler.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

Vorlix::App::ActionParser const* applicationParser()
{
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    return application ? application->actionParser() : nullptr;
}

} // namespace

HotkeyDialog::HotkeyDialog(QWidget* parent)
    : HotkeyDialog(parent, applicationParser())
{ }

HotkeyDialog::HotkeyDialog(QWidget* parent, Vorlix::App::ActionParser const* parser)
    : QDialog(parent)
    , m_ui(new Ui_HotkeyDialog)
{
    m_ui->setupUi(this);
    Workaround::Ui::apply(this);

    Vorlix::App::HotkeyTable const bindings = bindingsOf(parser);
    std::pair<char const*, QLineEdit*> const rows[] = {
        {"open", m_ui->openLineEdit},
        {"new", m_ui->newLineEdit},
        {"openProject", m_ui->openProjectLineEdit},
        {"save", m_ui->saveLineEdit},
        {"saveAs", m_ui->saveAsLineEdit},
        {"split", m_ui->splitLineEdit},
        {"freeze", m_ui->freezeLineEdit},
        {"addKeyFrame", m_ui->addKeyFrameLineEdit},
        {"fullscreen", m_ui->fullscreenLineEdit},
        {"forward", m_ui->forwardLineEdit},
        {"backward", m_ui->backwardLineEdit},
        {"nextFrame", m_ui->nextFrameLineEdit},
        {"prevFrame", m_ui->prevFrameLineEdit},
    };
    for (auto const& [tag, edit] : rows) {
        QList<QKeySequence> const keys = bindings.value(QString::fromLatin1(tag));
        edit->setText(keys.isEmpty() ? QString() : keys.first().toString(QKeySequence::NativeText));
        // A reader names each key by the action beside it.
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(tag) + QStringLiteral("Label")))
            label->setBuddy(edit);
    }
    fitKeys();
}

void HotkeyDialog::fitKeys()
{
    // The boxes come from the form as wide as the labels leave them; a long key text ("Ctrl+Shift+Right")
    // needs more. Every box takes the width of the longest, so the column of keys stays straight.
    ensurePolished();
    QList<QLineEdit*> const edits = m_ui->scrollAreaWidgetContents->findChildren<QLineEdit*>();
    int boxWidth = 0;
    for (QLineEdit* edit : edits) {
        boxWidth = std::max(boxWidth, edit->minimumSizeHint().width());
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
        QMargins const margins = edit->textMargins();
        // The line edit's own margin of two pixels and four more on each side, and one for the cursor.
        QSize const text(
            edit->fontMetrics().horizontalAdvance(edit->text()) + 2 * 6 + 1 + margins.left() + margins.right(),
            edit->fontMetrics().height());
        boxWidth
            = std::max(boxWidth, edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, edit).width());
    }
    for (QLineEdit* edit : edits)
        edit->setFixedWidth(boxWidth);
    // The scroll area does not widen for its contents (and scrolls only up and down): the dialog does.
    m_ui->scrollAreaWidgetContents->layout()->activate();
    QMargins const around = m_ui->verticalLayout->contentsMargins();
    int const needed = m_ui->scrollAreaWidgetContents->minimumSizeHint().width()
        + m_ui->scrollArea->verticalScrollBar()->sizeHint().width() + 2 * m_ui->scrollArea->frameWidth() + around.left()
        + around.right();
    if (needed > width())
        resize(needed, height());
}

HotkeyDialog::~HotkeyDialog()
{
    delete m_ui;
}

Vorlix::App::HotkeyTable HotkeyDialog::bindingsOf(Vorlix::App::ActionParser const* parser)
{
    Vorlix::App::HotkeyTable merged;
    if (!parser)
        return merged;
    for (Vorlix::App::AbstractActionHandler* handler : parser->handlers()) {
        auto* hotkeys = dynamic_cast<Vorlix::App::HotkeyActionHandler*>(handler);
        if (!hotkeys)
            continue;
        Vorlix::App::HotkeyTable const& table = hotkeys->hotkeys();
        for (auto it = table.begin(); it != table.end(); ++it)
            merged.insert(it.key(), it.value());
    }
    return merged;
}

void HotkeyDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setMinimumSize(size());
    setMaximumSize(size());
}
