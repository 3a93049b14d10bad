// The direct property-list reader against the pugixml path: on any text it
// declines or lays out exactly what the pugixml path lays out, and the
// reader callers use answers as the pugixml path does, error included.
#include "engine/base/PropertyList.h"
#include "tests/engine/base/PropertyListLayout.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace engine;
    const std::string xml(reinterpret_cast<const char*>(data), size);
    std::string treeError;
    std::string anyError;
    const auto tree = PropertyList::parseDocument(xml, PropertyList::Reader::Tree, &treeError);
    const auto direct = PropertyList::parseDocument(xml, PropertyList::Reader::Direct);
    const auto any = PropertyList::parseDocument(xml, &anyError);
    if (direct && !tree) fuzz_support::fail("the direct reader took a text the pugixml path refuses: " + treeError);
    if (!any != !tree) fuzz_support::fail("reading answered otherwise than the pugixml path");
    if (!tree) {
        if (anyError != treeError) fuzz_support::fail("error '" + anyError + "' against '" + treeError + "'");
        return 0;
    }
    if (direct) {
        const std::string difference = testing_support::layoutDifference(direct->nodes(), tree->nodes());
        if (!difference.empty()) fuzz_support::fail("direct layout differs: " + difference);
    }
    const std::string difference = testing_support::layoutDifference(any->nodes(), tree->nodes());
    if (!difference.empty()) fuzz_support::fail("layout differs: " + difference);
    return 0;
}
