#pragma once

class QZPAttributeEnum;

// The power-up choice list of the power-up and purchase buttons: every
// power-up asset by id, the selection kept (while the store refreshes
// automatically).
namespace QZPowerupChoices {
void refresh(QZPAttributeEnum* selection);
}
