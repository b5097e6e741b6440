#include "gui/WidgetProxy.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>

template <> void WidgetProxy<QLineEdit>::makeProxy()
{
    if (!m_source || !m_mirror)
        return;
    if (m_mirror->text() != m_source->text())
        m_mirror->setText(m_source->text());
    // Setting a line edit moves its cursor to the end: the side being typed in is never set back.
    connect(m_source, &QLineEdit::textChanged, this, [this](QString const& text) {
        if (m_mirror && m_mirror->text() != text)
            m_mirror->setText(text);
    });
    connect(m_mirror, &QLineEdit::textChanged, this, [this](QString const& text) {
        if (m_source && m_source->text() != text)
            m_source->setText(text);
    });
}

template <> void WidgetProxy<QComboBox>::copyItems()
{
    if (!m_source || !m_mirror)
        return;
    QSignalBlocker blockMirror(m_mirror);
    // Clearing and refilling moves the mirror's edit text; its line edit is held too, so that an edit text typed
    // on the other side is not overwritten on the way.
    QSignalBlocker blockEdit(m_mirror->lineEdit());
    m_mirror->clear();
    for (int i = 0; i < m_source->count(); ++i)
        m_mirror->addItem(m_source->itemText(i), m_source->itemData(i, Qt::UserRole));
    m_mirror->setCurrentIndex(m_source->currentIndex());
    if (m_mirror->lineEdit() && m_source->lineEdit())
        m_mirror->lineEdit()->setText(m_source->lineEdit()->text());
}

template <> void WidgetProxy<QComboBox>::makeProxy()
{
    if (!m_source || !m_mirror)
        return;
    m_mirror->setEditable(m_source->isEditable());
    if (m_source->isEditable() && m_source->lineEdit() && m_mirror->lineEdit())
        (new WidgetProxy<QLineEdit>(m_source->lineEdit(), m_mirror->lineEdit()))->makeProxy();
    copyItems();

    QAbstractItemModel* model = m_source->model();
    auto const copy = [this] { copyItems(); };
    connect(model, &QAbstractItemModel::dataChanged, this, copy);
    connect(model, &QAbstractItemModel::modelReset, this, copy);
    connect(model, &QAbstractItemModel::rowsInserted, this, copy);
    connect(model, &QAbstractItemModel::rowsMoved, this, copy);
    connect(model, &QAbstractItemModel::rowsRemoved, this, copy);

    connect(m_source, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (m_mirror && m_mirror->currentIndex() != index)
            m_mirror->setCurrentIndex(index);
    });
    connect(m_mirror, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (m_source && m_source->currentIndex() != index)
            m_source->setCurrentIndex(index);
    });

    m_mirror->style()->unpolish(m_mirror);
    m_mirror->style()->polish(m_mirror);
}
