/*
 * begin gives each new context a number counted up from 1; end sets the current one to 0 while the
 * counter keeps counting, so later contexts never repeat an earlier number.
 */
#include "engine/render/gl/GLContext.h"

namespace engine {
namespace GLContext {

namespace {
unsigned int g_counter = 0;
unsigned int g_current = 0;
} // namespace

unsigned int generation()
{
    return g_current;
}

unsigned int begin()
{
    g_current = ++g_counter;
    return g_current;
}

void end()
{
    g_current = 0;
}

} // namespace GLContext
} // namespace engine
