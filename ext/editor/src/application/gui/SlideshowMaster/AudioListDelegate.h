#pragma once

#include <QStyledItemDelegate>

#include <memory>

class AudioWidget;

// Hosts an AudioWidget as the persistent editor of every row of the music list and wires it to
// the list's model.
class AudioListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit AudioListDelegate(QObject* parent);
    ~AudioListDelegate() override;

    QSize sizeHint(QStyleOptionViewItem const& option, QModelIndex const& index) const override;
    QWidget* createEditor(QWidget* parent, QStyleOptionViewItem const& option, QModelIndex const& index) const override;
    void setEditorData(QWidget* editor, QModelIndex const& index) const override;

private:
    // Bound to no row; measured for every row's size.
    std::unique_ptr<AudioWidget> m_template;
};
