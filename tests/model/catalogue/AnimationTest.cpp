/*
 * Tests the animation and font catalogue models, each created in the fixture's store. The
 * animation tests cover defaults applied by loadAttributes, and how loadConnections turns a list
 * of ids into a child list sorted by z depth. They also check that adding children keeps that
 * order and that duplicate copies the children. The font test checks its default name, size range,
 * font file path and attribute count.
 */
#include "CatalogueFixture.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelFont.h"
#include "model/catalogue/QZModelObject.h"
#include "model/framework/QZPAttributeFloat.h"

#include <vector>

using engine::CCArray;
using engine::CCDictionary;
using engine::CCString;

namespace {

class AnimationTest : public CatalogueTest {
protected:
    // Creates a registered object with the given z depth, for the sorting checks.
    QZModelObject* object(int depth)
    {
        auto* model = create<QZModelObject>("QZModelObject");
        model->setZDepth(depth);
        return model;
    }
};

TEST_F(AnimationTest, LoopedAndSpeedDefaultsFromTheFile)
{
    auto* animation = create<QZModelAnimation>("QZModelAnimation");
    CCDictionary* values = CCDictionary::create();
    values->setObject(CCString::createWithFormat("%u", animation->id()), "id");
    animation->setLooped(false);
    // The dictionary holds only "id" and has no "looped" entry, so loading puts looping back to
    // true even though setLooped(false) ran just before.
    animation->loadAttributes(values);
    EXPECT_TRUE(animation->isLooped());
    EXPECT_EQ(animation->animationSpeed(), 0);
    values->setObject(CCString::create("0"), "looped");
    animation->loadAttributes(values);
    EXPECT_FALSE(animation->isLooped());
    CCDictionary* written = animation->attributesDictionary();
    // The explicit "0" is written back unchanged under "looped".
    EXPECT_EQ(written->valueForKey("looped")->m_sString, "0");
}

TEST_F(AnimationTest, ChildrenSortByDepthAndSkipOtherClasses)
{
    QZModelObject* five = object(5);
    QZModelObject* one = object(1);
    QZModelObject* three = object(3);
    QZModel* font = store()->createModel("QZModelFont");
    auto* animation = create<QZModelAnimation>("QZModelAnimation");
    CCDictionary* connections = CCDictionary::create();
    CCArray* ids = CCArray::create();
    // Ids go in with depths 5, 1, a font, then 3, plus an id 9999 that names no model. Three
    // children come out, ordered 1, 3, 5, so the font and the unknown id are both dropped.
    for (QZModel* model : {static_cast<QZModel*>(five), static_cast<QZModel*>(one), font,
                           static_cast<QZModel*>(three)}) {
        ids->addObject(CCString::createWithFormat("%u", model->id()));
    }
    ids->addObject(CCString::create("9999"));
    connections->setObject(ids, "children");
    animation->loadConnections(connections);
    ASSERT_EQ(animation->childCount(), 3u);
    EXPECT_EQ(animation->childAt(0), one);
    EXPECT_EQ(animation->childAt(1), three);
    EXPECT_EQ(animation->childAt(2), five);
    // A child of depth 2 lands between depths 1 and 3, at index 1.
    animation->addChild(object(2));
    EXPECT_EQ(static_cast<QZModelObject*>(animation->childAt(1))->zDepth(), 2);

    // The four pointers are taken before removeAllChildren, because afterwards the children are
    // unregistered and are no longer reachable through the store.
    std::vector<QZModel*> children;
    for (int i = 0; i < 4; ++i) children.push_back(animation->childAt(i));
    animation->removeAllChildren();
    EXPECT_EQ(animation->childCount(), 0u);
    EXPECT_EQ(store()->modelById(one->id()), nullptr);
    for (QZModel* child : children) child->release(); // unregistered: the store no longer owns them
}

TEST_F(AnimationTest, DuplicateCopiesChildren)
{
    auto* animation = create<QZModelAnimation>("QZModelAnimation");
    animation->addChild(object(4));
    animation->setLooped(false);
    animation->setDuration(2);
    auto* copy = dynamic_cast<QZModelAnimation*>(animation->duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isLooped());
    EXPECT_EQ(copy->duration(), 2);
    ASSERT_EQ(copy->childCount(), 1u);
    // The copy's child is a different object with the same depth 4, so duplicate copies each child
    // rather than sharing it.
    EXPECT_NE(copy->childAt(0), animation->childAt(0));
    EXPECT_EQ(static_cast<QZModelObject*>(copy->childAt(0))->zDepth(), 4);
}

TEST_F(AnimationTest, FontDefaults)
{
    auto* font = create<QZModelFont>("QZModelFont");
    EXPECT_EQ(font->name(), "Default Font");
    auto* size = font->attributeNamed<QZPAttributeFloat>("Font size");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->value(), 60);
    EXPECT_EQ(size->minimum(), 1);
    EXPECT_EQ(size->maximum(), 300);
    // The font file path is built from the font's id, for example id 7 gives
    // data/fonts/QZModelFont_ID7.fnt.
    EXPECT_EQ(font->fontFile(), "data/fonts/QZModelFont_ID" + std::to_string(font->id()) + ".fnt");
    EXPECT_EQ(font->attributeCount(), 14);
}

} // namespace
