#pragma once

#include <libApplication/AlertBox.h>

#include <QMap>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

namespace Vorlix::App {

// What a test saw of one alert box.
struct AlertRecord {
    int level = 0;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    // Texts of the buttons left visible, by standard button.
    QMap<int, QString> buttonTexts;
    QString objectName;
    QPointer<QWidget> parent;
    Qt::WindowFlags flags;
    // Of a confirmation box; empty otherwise.
    QString confirmationId;
    QString confirmationText;
};

// Answers every alert box in place of the user while it lives, so that no modal box blocks a test,
// and records each box. Answers are taken in order; with none left a box is closed (NoButton).
// One at a time, GUI thread.
class AlertResponder
{
public:
    AlertResponder();
    ~AlertResponder();
    AlertResponder(const AlertResponder&) = delete;
    AlertResponder& operator=(const AlertResponder&) = delete;

    // tick: the box's check box is ticked before the answer.
    void Answer(QMessageBox::StandardButton button, bool tick = false);
    // Called with each live box before it is answered (to click a link in it, say).
    void OnBox(std::function<void(AlertBox&)> inspect);

    const std::vector<AlertRecord>& Records() const { return m_records; }
    void Clear() { m_records.clear(); }

private:
    QMessageBox::StandardButton respond(AlertBox& box);

    struct Reply {
        QMessageBox::StandardButton button;
        bool tick;
    };
    std::deque<Reply> m_replies;
    std::function<void(AlertBox&)> m_inspect;
    std::vector<AlertRecord> m_records;
};

} // namespace Vorlix::App
