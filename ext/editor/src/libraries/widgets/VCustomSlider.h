#pragma once

#include <QPointer>
#include <QSlider>

// Slider that can be told to take the mouse wheel only in focus; then a wheel turn past an end of its range
// neither moves it nor scrolls the panel under it.
class VCustomSlider : public QSlider
{
    Q_OBJECT
    Q_PROPERTY(bool editableInFocus READ isEditableInFocus WRITE setEditableInFocus)

public:
    explicit VCustomSlider(QWidget* parent = nullptr);
    explicit VCustomSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    bool isEditableInFocus() const { return m_editableInFocus; }
    void setEditableInFocus(bool on);

    void installFilter();
    void removeFilter();

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_editableInFocus = false;
    QPointer<QObject> m_wheelFilter;
};
