#pragma once

#include <QFrame>

class QButtonGroup;

namespace Vorlix::Gui {

// Four exclusive toggles for the horizontal alignment of text: left, centre, right, justify (object
// names "alignLeft", "alignCenter", "alignRight", "alignJustify").
class TextAlignPicker : public QFrame
{
    Q_OBJECT
public:
    explicit TextAlignPicker(QWidget* parent = nullptr);
    ~TextAlignPicker() override;

    // One of Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify.
    Qt::Alignment alignment() const;

public slots:
    // Shows the horizontal part of `alignment` (leading as left, trailing as right, none as left);
    // silent (no alignmentChanged).
    void setAlignment(Qt::Alignment alignment);

signals:
    // The user chose another alignment.
    void alignmentChanged(Qt::Alignment alignment);

private:
    QButtonGroup* m_group;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

} // namespace Vorlix::Gui
