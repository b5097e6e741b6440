#pragma once

#include <QDialog>

#include <memory>

class QPushButton;

// A small modal window with a text line, a progress bar and Cancel, for work that reports its own progress. It
// only shows what its owner tells it; every rejection (Cancel, Escape, closing the window) emits canceled().
class ProgressDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent);
    ~ProgressDialog() override;

    QPushButton* cancelButton() const;
    void setLabelText(QString const& text);

public slots:
    void setMinimum(int value);
    void setMaximum(int value);
    void setValue(int value);

signals:
    void canceled();

private:
    struct Form;
    std::unique_ptr<Form> m_form;
};
