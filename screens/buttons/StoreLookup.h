#pragma once
// Small look-ups into the model store that the shop buttons and the
// character selector share.

#include <string>
#include <vector>

class QZModel;
class QZModelAssetCharacter;
class QZModelAssetPowerup;
namespace engine {
class CCLabelBMFont;
}

namespace StoreLookup {

// The model whose id is the integer value of the text (the choice lists
// store ids as text), or null.
QZModel* modelByIdText(const std::string& idText);
QZModelAssetPowerup* powerupByIdText(const std::string& idText);

// The character assets in store order; a character's index is its place here.
std::vector<QZModel*> characters();
// The character at the index, or null outside the list.
QZModelAssetCharacter* characterAt(int index);
int characterCount();

// A new label of the store's first font model, or null.
engine::CCLabelBMFont* labelOfFirstFont();

// Plays a sound model as an effect without looping; nothing for null.
void playEffect(QZModel* sound);

} // namespace StoreLookup
