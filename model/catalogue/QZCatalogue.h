#pragma once

class QZModelController;

// Puts the catalogue's model classes into the model store: their creators
// under their project class names, the real collision shapes for Shape
// attributes, and the choice-list refreshers. Call once at start-up (and in
// tests) before models are created; calling again changes nothing.
namespace QZCatalogue {

void install();
// The registrar itself (what install hands to the store).
void registerClasses(QZModelController& store);

} // namespace QZCatalogue
