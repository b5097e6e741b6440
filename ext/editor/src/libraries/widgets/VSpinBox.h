#pragma once

#include <QSpinBox>

// Spin box that can be told to take the mouse wheel only while it has focus.
class VSpinBox : public QSpinBox
{
    Q_OBJECT
    Q_PROPERTY(bool editableInFocus READ isEditableInFocus WRITE setEditableInFocus)

public:
    explicit VSpinBox(QWidget* parent = nullptr);

    bool isEditableInFocus() const { return m_editableInFocus; }
    void setEditableInFocus(bool on) { m_editableInFocus = on; }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_editableInFocus = false;
};
