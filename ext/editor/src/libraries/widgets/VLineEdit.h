#pragma once

#include <QLineEdit>

#include <memory>

// Line edit that shows its full text elided while it has no focus and in full while it is edited.
class VLineEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool eliding READ isEliding WRITE setEliding)
    Q_PROPERTY(QString originalText READ originalText WRITE setOriginalText NOTIFY originalTextChanged)

public:
    explicit VLineEdit(QWidget* parent = nullptr);
    ~VLineEdit() override;

    QString originalText() const;
    void setOriginalText(const QString& text);
    bool isEliding() const;
    void setEliding(bool eliding);

    void UpdateViewText();

signals:
    void originalTextChanged(QString text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
