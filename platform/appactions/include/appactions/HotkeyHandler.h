#pragma once

#include <appactions/AbstractActionHandler.h>

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QVariant>

namespace Vorlix::App {

using HotkeyTable = QHash<QString, QList<QKeySequence>>;

// Takes the hotkey table a handler is to use.
class IHotkeyEditor
{
public:
    virtual ~IHotkeyEditor() = default;
    virtual void setHotkeys(const HotkeyTable& table) = 0;
};

// The hotkey table: tag (the "hotkeyTag" of an action) to key sequences. A new one holds the
// platform's standard table.
template <class T> class HotkeyHandler : public virtual TagsProvider, public virtual IHotkeyEditor
{
public:
    static constexpr const char* HOTKEY_TAG = "hotkeyTag";
    static constexpr const char* HOTKEY_CONTEXT_TAG = "hotkeyContextTag";

    HotkeyHandler()
    {
        addTag(QString::fromLatin1(HOTKEY_TAG));
        m_hotkeys = standardTable();
    }
    ~HotkeyHandler() override = default;

    void setHotkeys(const HotkeyTable& table) override { m_hotkeys = table; }
    const HotkeyTable& hotkeys() const { return m_hotkeys; }

    static HotkeyTable standardTable()
    {
        HotkeyTable table;
        auto standard = [&](const char* tag, QKeySequence::StandardKey key) {
            table.insert(QString::fromLatin1(tag), QKeySequence::keyBindings(key));
        };
        auto fixed = [&](const char* tag, const QKeySequence& sequence) {
            table.insert(QString::fromLatin1(tag), {sequence});
        };
        standard("open", QKeySequence::Open);
        standard("new", QKeySequence::New);
        standard("save", QKeySequence::Save);
        fixed("saveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
        standard("cut", QKeySequence::Cut);
        standard("copy", QKeySequence::Copy);
        standard("paste", QKeySequence::Paste);
        standard("delete", QKeySequence::Delete);
        standard("undo", QKeySequence::Undo);
        standard("redo", QKeySequence::Redo);
        standard("preferences", QKeySequence::Preferences);
        standard("quit", QKeySequence::Quit);
        fixed("hide", QKeySequence(Qt::CTRL | Qt::Key_H));
        fixed("hideOther", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H));
        fixed("playpause", QKeySequence(Qt::Key_Space));
        fixed("help", QKeySequence(Qt::Key_F1));
        QList<QKeySequence> zoomIn = QKeySequence::keyBindings(QKeySequence::ZoomIn);
        zoomIn.append(QKeySequence(Qt::CTRL | Qt::Key_Equal));
        table.insert(QStringLiteral("zoomIn"), zoomIn);
        standard("zoomOut", QKeySequence::ZoomOut);
        standard("selectAll", QKeySequence::SelectAll);
        standard("print", QKeySequence::Print);
        return table;
    }

    // The sequences of the object's tag; none for an object without a known tag.
    QList<QKeySequence> sequencesOf(const QObject* object) const
    {
        const QVariant tag = object ? object->property(HOTKEY_TAG) : QVariant();
        if (!tag.isValid())
            return {};
        return m_hotkeys.value(tag.toString());
    }

protected:
    HotkeyTable m_hotkeys;
};

} // namespace Vorlix::App
