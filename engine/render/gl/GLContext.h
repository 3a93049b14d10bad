#pragma once

namespace engine {

// Which OpenGL context GL names belong to. Each GL renderer starts a new
// generation; objects holding GL names from an older one recreate them.
// 0 means there is no GL context (headless): nothing may call OpenGL then.
namespace GLContext {

unsigned int generation();
// Called by the GL backend when its context is made and destroyed.
unsigned int begin();
void end();

} // namespace GLContext
} // namespace engine
