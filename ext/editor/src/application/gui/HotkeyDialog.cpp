#include "gui/HotkeyDialog.h"

#include "Application.h"
#include "Workaround.h"
#include "ui_HotkeyDialog.h"

#include <appactions/ActionParser.h>
#include <appactions/HotkeyActionHandler.h>

#include <QCoreApplication>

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
    }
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
