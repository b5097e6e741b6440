#include "VUndoStack.h"

namespace {
// Deletes from the top down.
void deleteAll(std::vector<QUndoCommand*>& commands)
{
    while (!commands.empty()) {
        QUndoCommand* top = commands.back();
        commands.pop_back();
        delete top;
    }
}
} // namespace

VUndoStack::TransactionCommand::TransactionCommand() = default;

VUndoStack::TransactionCommand::~TransactionCommand()
{
    for (QUndoCommand* command : m_commands)
        delete command;
}

void VUndoStack::TransactionCommand::undo()
{
    for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it)
        (*it)->undo();
}

void VUndoStack::TransactionCommand::redo()
{
    for (QUndoCommand* command : m_commands)
        command->redo();
}

VUndoStack::VUndoStack(QObject* parent)
    : QObject(parent)
{ }

VUndoStack::~VUndoStack()
{
    deleteAll(m_undo);
    deleteAll(m_redo);
    // Open transactions are children and go with the QObject base, innermost first.
    while (!m_transactions.empty()) {
        VUndoStack* innermost = m_transactions.back();
        m_transactions.pop_back();
        delete innermost;
    }
}

VUndoStack* VUndoStack::currentStack()
{
    return m_transactions.empty() ? this : m_transactions.back();
}

VUndoStack const* VUndoStack::currentStack() const
{
    return m_transactions.empty() ? this : m_transactions.back();
}

void VUndoStack::push(QUndoCommand* command)
{
    if (command)
        currentStack()->pushImpl(command);
}

void VUndoStack::undo()
{
    currentStack()->undoImpl();
}

void VUndoStack::redo()
{
    currentStack()->redoImpl();
}

bool VUndoStack::canUndo() const
{
    return currentStack()->canUndoImpl();
}

bool VUndoStack::canRedo() const
{
    return currentStack()->canRedoImpl();
}

void VUndoStack::startTransaction()
{
    m_transactions.push_back(new VUndoStack(this));
}

void VUndoStack::commitTransaction()
{
    if (m_transactions.empty())
        return;
    VUndoStack* transaction = m_transactions.back();
    m_transactions.pop_back();
    auto* grouped = new TransactionCommand;
    for (QUndoCommand* command : transaction->m_undo)
        grouped->append(command);
    transaction->m_undo.clear();
    if (grouped->size() > 0)
        currentStack()->pushImpl(grouped);
    else
        delete grouped;
    // Undone inside the transaction and not redone: part of nothing.
    delete transaction;
}

void VUndoStack::rollbackTransaction()
{
    if (m_transactions.empty())
        return;
    VUndoStack* transaction = m_transactions.back();
    m_transactions.pop_back();
    while (transaction->canUndoImpl())
        transaction->undoImpl();
    delete transaction;
}

void VUndoStack::clear()
{
    deleteAll(m_undo);
    deleteAll(m_redo);
}

void VUndoStack::clearNoDelete()
{
    m_undo.clear();
    m_redo.clear();
}

void VUndoStack::removeUndoCommands()
{
    deleteAll(m_undo);
}

void VUndoStack::removeRedoCommands()
{
    deleteAll(m_redo);
}

int VUndoStack::count() const
{
    return static_cast<int>(m_undo.size());
}

QUndoCommand* VUndoStack::command(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_undo[static_cast<size_t>(index)];
}

void VUndoStack::pushImpl(QUndoCommand* command)
{
    m_undo.push_back(command);
    deleteAll(m_redo);
}

void VUndoStack::undoImpl()
{
    if (m_undo.empty())
        return;
    QUndoCommand* top = m_undo.back();
    m_undo.pop_back();
    m_redo.push_back(top);
    top->undo();
}

void VUndoStack::redoImpl()
{
    if (m_redo.empty())
        return;
    QUndoCommand* top = m_redo.back();
    m_redo.pop_back();
    m_undo.push_back(top);
    top->redo();
}

bool VUndoStack::canUndoImpl() const
{
    return !m_undo.empty();
}

bool VUndoStack::canRedoImpl() const
{
    return !m_redo.empty();
}
