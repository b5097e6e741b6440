#include "libTWUiWidgets/ClickSoundComboBox.h"

#include <QStandardItemModel>

namespace Vorlix::Tarnwell {

ClickSoundComboBox::ClickSoundComboBox(QWidget* parent)
    : QComboBox(parent)
    , m_model(new QStandardItemModel(this))
{
    setModel(m_model);
}

ClickSoundComboBox::~ClickSoundComboBox() = default;

} // namespace Vorlix::Tarnwell
