#pragma once

#include <QComboBox>

class QStandardItemModel;

namespace Vorlix::Tarnwell {

// The list of click sounds: a combo box over a model of its own, so that separators and item data can be set
// on the items.
class ClickSoundComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ClickSoundComboBox(QWidget* parent = nullptr);
    ~ClickSoundComboBox() override;

    QStandardItemModel* Model() const { return m_model; }

private:
    QStandardItemModel* m_model;
};

} // namespace Vorlix::Tarnwell
