#pragma once

#include <QObject>
#include <QStringList>

class QComboBox;

namespace Export {

// The output folder of an export, in the export dialog's editable combo box: the default export
// folder first, then the folders used before (at most ten, never the default one). The box must be
// set before load, commit and browse.
class DestinationProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr int historyLength = 10;

    explicit DestinationProvider(QObject* parent = nullptr);

    // A null box is ignored.
    void setComboBox(QComboBox* comboBox);

    // The folder in the box, cleaned; empty without a box.
    QString path() const;
    // Makes sure the folder exists and takes files; the error text, empty on success.
    QString createPath();
    // Records the folder in the history and as the last target, then fills the box again.
    void commit();
    // Fills the box and selects the folder used last (the default folder when it is not listed).
    void load();

    QStringList const& directories() const { return m_directories; }

public slots:
    void browse();

private:
    QStringList m_directories;
    QComboBox* m_comboBox = nullptr;
};

} // namespace Export
