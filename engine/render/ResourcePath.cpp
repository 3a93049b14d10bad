/*
 * Resolves a resource name by passing it to the shared CCFileUtils instance's full-path lookup.
 */
#include "engine/render/ResourcePath.h"

#include "engine/platform/CCFileUtils.h"

namespace engine {

std::string resolveResourcePath(const std::string& name)
{
    return CCFileUtils::sharedFileUtils()->fullPathForFilename(name);
}

} // namespace engine
