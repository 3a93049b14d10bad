#pragma once

#include <vector>

namespace engine {

class CCNode;
class CCTexture2D;

// The textures a node's tree draws with as it stands: those of its sprites,
// sprite batches and particle systems, hidden ones too, each once, in the
// order of the tree. What a screen needs on the GPU before it shows, as far
// as its nodes tell (a frame an animation shows later is not among them).
std::vector<CCTexture2D*> texturesOfTree(CCNode* root);

} // namespace engine
