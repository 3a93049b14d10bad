/*
 * Tests level sections. They cover default flags and screen id after a load, class checks on the
 * children and childLinkers connections, and exclusion cascading to children and hiding the
 * section from sectionsOfScreen. They also cover duplicates, which remap children, linkers and
 * group members to the copies and sit in the store right after the original. Models are made
 * through the store of the CatalogueTest fixture.
 */
#include "CatalogueFixture.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/QZModelLevelSection.h"
#include "model/catalogue/QZModelLinker.h"
#include "model/catalogue/QZModelObject.h"
#include "model/catalogue/QZModelObjectGroup.h"
#include "tests/support/LogCapture.h"

using engine::CCArray;
using engine::CCDictionary;
using engine::CCString;

namespace {

class LevelSectionTest : public CatalogueTest {
protected:
    // Creates through the store, so each model gets an id and can be found by loadConnections.
    QZModelLevelSection* section() { return create<QZModelLevelSection>("QZModelLevelSection"); }
    QZModelObject* object() { return create<QZModelObject>("QZModelObject"); }
};

TEST_F(LevelSectionTest, FlagsDefaultToFalseAndScreenZero)
{
    QZModelLevelSection* s = section();
    // Before any load, parentScreenId and endDistance both read -1.
    EXPECT_EQ(s->parentScreenId(), -1);
    EXPECT_EQ(s->endDistance(), -1);
    CCDictionary* values = CCDictionary::create();
    values->setObject(CCString::createWithFormat("%u", s->id()), "id");
    // A dictionary holding only "id" is loaded; the flags become false, parentScreenId becomes 0,
    // and both are written back as "0".
    s->loadAttributes(values);
    EXPECT_FALSE(s->isMuted());
    EXPECT_FALSE(s->isSolo());
    EXPECT_FALSE(s->isInitSection());
    EXPECT_EQ(s->parentScreenId(), 0);
    CCDictionary* written = s->attributesDictionary();
    EXPECT_EQ(written->valueForKey("muted")->m_sString, "0");
    EXPECT_EQ(written->valueForKey("parentScreenId")->m_sString, "0");
}

TEST_F(LevelSectionTest, ChildrenOfOtherClassesAreSkipped)
{
    QZModelLevelSection* s = section();
    QZModelObject* child = object();
    QZModelLinker* linker = create<QZModelLinker>("QZModelLinker");
    CCDictionary* connections = CCDictionary::create();
    CCArray* children = CCArray::create();
    children->addObject(CCString::createWithFormat("%u", child->id()));
    children->addObject(CCString::createWithFormat("%u", linker->id()));
    // "4242" is taken to be an id of no model in this store.
    children->addObject(CCString::create("4242"));
    connections->setObject(children, "children");
    CCArray* linkers = CCArray::create();
    linkers->addObject(CCString::createWithFormat("%u", child->id()));
    linkers->addObject(CCString::createWithFormat("%u", linker->id()));
    // The object's id is also listed under childLinkers and the linker's id under children, so
    // each list gets one entry of the wrong class.
    connections->setObject(linkers, "childLinkers");
    testing_support::LogCapture log;
    s->loadConnections(connections);
    ASSERT_EQ(s->children().size(), 1u);
    EXPECT_EQ(s->children()[0], child);
    ASSERT_EQ(s->childLinkers().size(), 1u);
    EXPECT_EQ(s->childLinkers()[0], linker);
    // Exactly two "link skipped" lines are expected from this load.
    EXPECT_EQ(log.count("link skipped"), 2);
}

TEST_F(LevelSectionTest, ExcludingCascadesAndHidesFromTheScreenList)
{
    QZModelLevelSection* s = section();
    s->setParentScreenId(7);
    QZModelObject* child = object();
    s->addChildObject(child);
    // sectionsOfScreen is a static lookup by parent screen id, so the section is found as soon as
    // its screen id is set.
    EXPECT_EQ(QZModelLevelSection::sectionsOfScreen(7).size(), 1u);
    // Excluding the section marks its child excluded and takes the section out of the list for
    // screen 7.
    s->setExcluded(true);
    EXPECT_TRUE(child->isExcluded());
    EXPECT_TRUE(QZModelLevelSection::sectionsOfScreen(7).empty());
}

TEST_F(LevelSectionTest, DuplicateCopiesChildrenLinkersAndGroups)
{
    QZModelLevelSection* s = section();
    s->setParentScreenId(3);
    QZModelObject* a = object();
    QZModelObject* b = object();
    QZModelObject* outside = object();
    QZModel* character = store()->createModel("QZModelObjectAssetCharacter");
    auto* group = create<QZModelObjectGroup>("QZModelObjectGroup");
    group->addObject(a);
    group->addObject(character);
    group->addObject(outside);
    // Children are added in the order a, b, group, so the copy's children are checked by index 0,
    // 1 and 2.
    for (QZModelObject* child : {a, b, static_cast<QZModelObject*>(group)}) s->addChildObject(child);
    auto* inner = create<QZModelLinker>("QZModelLinker");
    inner->setObjectA(a);
    inner->setObjectB(b);
    auto* across = create<QZModelLinker>("QZModelLinker");
    across->setObjectA(a);
    across->setObjectB(outside);
    s->addChildLinker(inner);
    // inner links two children of the section; across links a to an object outside it.
    s->addChildLinker(across);

    auto* copy = dynamic_cast<QZModelLevelSection*>(s->duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parentScreenId(), 3);
    EXPECT_EQ(copy->name(), "Untitled");
    ASSERT_EQ(copy->children().size(), 3u);
    EXPECT_NE(copy->children()[0], a);
    // Only inner survives the duplicate, and its ends point at the copies of a and b.
    ASSERT_EQ(copy->childLinkers().size(), 1u);
    EXPECT_EQ(copy->childLinkers()[0]->objectA(), copy->children()[0]);
    EXPECT_EQ(copy->childLinkers()[0]->objectB(), copy->children()[1]);

    auto* groupCopy = dynamic_cast<QZModelObjectGroup*>(copy->children()[2]);
    ASSERT_NE(groupCopy, nullptr);
    const auto members = groupCopy->objects();
    // The group copy keeps the copy of a in place of a, keeps the character as is, and drops
    // outside.
    ASSERT_EQ(members.size(), 2u); // the copy of a, and the character itself
    EXPECT_EQ(members[0], copy->children()[0]);
    EXPECT_EQ(members[1], character);
    EXPECT_TRUE(groupCopy->containsCharacter());

    // Two duplicates both go directly after the original, the later one first.
    auto* second = s->duplicate();
    // Store order after two duplicates: the original, then the later duplicate, then the earlier
    // one.
    const auto sections = store()->modelsOfClass("QZModelLevelSection");
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0], s);
    EXPECT_EQ(sections[1], second);
    EXPECT_EQ(sections[2], copy);
}

TEST_F(LevelSectionTest, EmptySectionDuplicatesItsDistances)
{
    QZModelLevelSection* s = section();
    CCDictionary* values = s->attributesDictionary();
    CCDictionary* start = CCDictionary::create();
    start->setObject(CCString::create("250"), "value");
    values->setObject(start, "Start Distance");
    s->loadAttributes(values);
    // Duplicating a section with no children still carries its distances: start 250 loaded from
    // the string "250", end still -1.
    auto* copy = dynamic_cast<QZModelLevelSection*>(s->duplicate());
    EXPECT_EQ(copy->startDistance(), 250);
    EXPECT_EQ(copy->endDistance(), -1);
    EXPECT_TRUE(copy->children().empty());
}

} // namespace
