#pragma once

#include <QComboBox>

namespace Vorlix::Gui {

// A combo box whose entries draw a line as wide as the entry's integer user data (Qt::UserRole); an
// entry of width 0 shows its text (no line).
class LineWidthComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit LineWidthComboBox(QWidget* parent = nullptr);
    ~LineWidthComboBox() override;

    // Adds an entry of `width` pixels, shown as `text` when the width is 0.
    void addWidth(int width, QString const& text = QString());
    // The current entry's width; 0 without one.
    int currentWidth() const;
    // Selects the entry of `width`; returns false (the selection unchanged) when there is none.
    bool setCurrentWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Vorlix::Gui
