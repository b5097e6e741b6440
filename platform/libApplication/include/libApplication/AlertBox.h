#pragma once

#include <QMessageBox>

#include <functional>

class QSpacerItem;

namespace Vorlix::App {

// The framework's modal message box. Level 0 is a question, 1 a notice, 2 a warning.
class AlertBox : public QMessageBox
{
    Q_OBJECT
public:
    static constexpr Qt::WindowFlags DefaultFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;

    // Answers a box in place of the user (tests); the box is not shown.
    using Responder = std::function<QMessageBox::StandardButton(AlertBox& box)>;

    AlertBox(int level, const QString& title, const QString& text, QMessageBox::StandardButtons buttons = NoButton,
        QWidget* parent = nullptr, Qt::WindowFlags flags = DefaultFlags);

    int Level() const { return m_level; }
    // The flags the box was made with.
    Qt::WindowFlags Flags() const { return m_flags; }
    // The box is at least this wide.
    void SetWidth(int width);

    // Runs the box modally; the standard button that closed it, NoButton for any other way.
    QMessageBox::StandardButton Exec();
    static QMessageBox::StandardButton Exec(int level, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = NoButton, QWidget* parent = nullptr,
        Qt::WindowFlags flags = DefaultFlags);

    // While a responder is set, every Exec() asks it instead of running the box. An empty one clears it.
    static void SetResponder(Responder responder);

private:
    int m_level;
    Qt::WindowFlags m_flags;
    QSpacerItem* m_widthSpacer = nullptr;
};

} // namespace Vorlix::App
