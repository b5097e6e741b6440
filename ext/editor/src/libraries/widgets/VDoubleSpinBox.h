#pragma once

#include <QDoubleSpinBox>

// Double spin box that can take the wheel only in focus and can refuse values that are not whole multiples of
// its step.
class VDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
    Q_PROPERTY(bool fixupWithStep READ isFixupWithStep WRITE setFixupWithStep)
    Q_PROPERTY(bool editableInFocus READ isEditableInFocus WRITE setEditableInFocus)

public:
    explicit VDoubleSpinBox(QWidget* parent = nullptr);

    bool isFixupWithStep() const { return m_fixupWithStep; }
    void setFixupWithStep(bool on) { m_fixupWithStep = on; }
    bool isEditableInFocus() const { return m_editableInFocus; }
    void setEditableInFocus(bool on) { m_editableInFocus = on; }

    QValidator::State validate(QString& text, int& position) const override;
    // The text without every occurrence of the suffix, then of the prefix.
    QString pureText(const QString& text) const;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_fixupWithStep = false;
    bool m_editableInFocus = false;
};
