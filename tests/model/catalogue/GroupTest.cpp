/*
 * Checks that a group's "objects" connection keeps only placed objects, in list order, and logs
 * the links it skips. The group itself, a screen that lists the group as a child, and a sound are
 * offered together with a character and an image.
 */
#include "CatalogueFixture.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/QZModelObjectGroup.h"
#include "model/catalogue/QZModelScreen.h"
#include "tests/support/LogCapture.h"

#include <vector>

using engine::CCArray;
using engine::CCDictionary;
using engine::CCString;

namespace {

using GroupTest = CatalogueTest;

// Builds the connections dictionary a saved group would have: one "objects" array holding each
// member's id as an unsigned decimal string, in the given order.
CCDictionary* objectsConnection(const std::vector<const QZModel*>& members)
{
    CCArray* ids = CCArray::create();
    for (const QZModel* member : members) ids->addObject(CCString::createWithFormat("%u", member->id()));
    CCDictionary* connections = CCDictionary::create();
    connections->setObject(ids, "objects");
    return connections;
}

// The group retains its members: itself, or a screen that lists the group among
// its children, would be kept alive by the list.
TEST_F(GroupTest, MembersAreOnlyOtherPlacedObjects)
{
    auto* group = create<QZModelObjectGroup>("QZModelObjectGroup");
    QZModel* character = store()->createModel("QZModelObjectAssetCharacter");
    QZModel* image = store()->createModel("QZModelObjectImage");
    auto* screen = create<QZModelScreen>("QZModelScreen");
    screen->addScreenChild(group);
    QZModel* sound = store()->createModel("QZModelSound");
    testing_support::LogCapture log;
    // Five ids are offered; only the character and the image remain, in the order they were
    // listed.
    group->loadConnections(objectsConnection({group, character, screen, sound, image}));
    EXPECT_EQ(group->objects(), (std::vector<QZModel*>{character, image}));
    EXPECT_TRUE(group->containsCharacter());
    EXPECT_FALSE(group->containsObject(screen));
    // Two "link skipped" lines are expected, and one of them names the screen's class.
    EXPECT_EQ(log.count("link skipped"), 2);
    EXPECT_TRUE(log.contains("is a QZModelScreen, not a placed object: link skipped"));
}

} // namespace
