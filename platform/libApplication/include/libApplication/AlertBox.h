#pragma once

#include <QMessageBox>

namespace Vorlix::App {

// The framework's modal message box. Level 0 is a question, 1 a notice, 2 a warning.
class AlertBox : public QMessageBox
{
    Q_OBJECT
public:
    static constexpr Qt::WindowFlags DefaultFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;

    AlertBox(int level, const QString& title, const QString& text, QMessageBox::StandardButtons buttons = NoButton,
        QWidget* parent = nullptr, Qt::WindowFlags flags = DefaultFlags);

    int Level() const { return m_level; }

    // Runs the box modally; the standard button that closed it, NoButton for any other way.
    QMessageBox::StandardButton Exec();
    static QMessageBox::StandardButton Exec(int level, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = NoButton, QWidget* parent = nullptr,
        Qt::WindowFlags flags = DefaultFlags);

private:
    int m_level;
};

} // namespace Vorlix::App
