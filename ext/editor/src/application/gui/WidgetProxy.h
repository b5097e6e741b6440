#pragma once

#include <QObject>
#include <QPointer>

class QComboBox;
class QLineEdit;

// Keeps a control of the panel (mirror) showing what a control elsewhere (source) shows, whichever of the two the
// user edits. Each side is set only when it differs, so the two never echo each other. Made for QLineEdit and
// QComboBox; it lives as a child of mirror.
template <class T> class WidgetProxy : public QObject
{
public:
    WidgetProxy(T* source, T* mirror)
        : QObject(mirror)
        , m_source(source)
        , m_mirror(mirror)
    { }

    // Copies source into mirror and binds the two from then on.
    void makeProxy();

private:
    // Combo boxes: the items of source, their text and user-role data only, with source's current index.
    void copyItems();

    QPointer<T> m_source;
    QPointer<T> m_mirror;
};

template <> void WidgetProxy<QLineEdit>::makeProxy();
template <> void WidgetProxy<QComboBox>::makeProxy();
template <> void WidgetProxy<QComboBox>::copyItems();
