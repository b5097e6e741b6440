#pragma once

#include <QObject>
#include <QUndoCommand>

#include <vector>

// Undo history of one timeline with nested transactions. Pushing never executes a command: the
// change has already been made. While a transaction is open, push, undo, redo, canUndo and canRedo
// act inside the innermost one alone. Callers poll canUndo and canRedo; there are no signals.
class VUndoStack : public QObject
{
    Q_OBJECT
public:
    // Groups the steps of a committed transaction into one.
    class TransactionCommand : public QUndoCommand
    {
    public:
        TransactionCommand();
        ~TransactionCommand() override;

        void undo() override;
        void redo() override;

        void append(QUndoCommand* command) { m_commands.push_back(command); }
        int size() const { return static_cast<int>(m_commands.size()); }
        QUndoCommand* at(int index) const { return m_commands.at(static_cast<size_t>(index)); }

    private:
        std::vector<QUndoCommand*> m_commands; // owned, oldest first
    };

    explicit VUndoStack(QObject* parent = nullptr);
    ~VUndoStack() override;

    // Takes the command; drops (deletes) the redo side of the current level.
    void push(QUndoCommand* command);
    bool canUndo() const;
    bool canRedo() const;

    // The stack's own undo side, whatever transaction is open.
    void clearNoDelete();
    void removeUndoCommands();
    void removeRedoCommands();
    int count() const;
    QUndoCommand* command(int index);

    VUndoStack* currentStack();
    VUndoStack const* currentStack() const;

public slots:
    void undo();
    void redo();
    void startTransaction();
    void commitTransaction();
    void rollbackTransaction();
    void clear();

private:
    void pushImpl(QUndoCommand* command);
    void undoImpl();
    void redoImpl();
    bool canUndoImpl() const;
    bool canRedoImpl() const;

    std::vector<QUndoCommand*> m_undo; // owned, oldest first; back is undone next
    std::vector<QUndoCommand*> m_redo; // owned; back is redone next
    std::vector<VUndoStack*> m_transactions; // children, innermost last
};
