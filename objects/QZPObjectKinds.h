#pragma once
// Registers the runtime kinds of placed objects with the object factory.
// The program calls it once at start-up; each kind adds its line in the .cpp.
namespace QZPObjectKinds {
void install();
}
