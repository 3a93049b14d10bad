/*
 * Tests how attributes link to other attributes and models. Action attributes have a direction: an
 * output holds one target input, and an input lists the outputs pointing at it. link, unlinkAll,
 * removeSource and destruction keep both sides in step. Reference attributes store a model id
 * under value and refuse models of the wrong class. Links are saved to dictionaries and loaded
 * back by attribute name or index, and copyFrom repeats a link on the copy.
 */
#include "FrameworkTestSupport.h"
#include "model/framework/QZModelCompound.h"
#include "model/framework/QZPAttributeAction.h"
#include "model/framework/QZPAttributeAsset.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeParticlesEmitters.h"
#include "model/framework/QZPAttributeShape.h"
#include "model/framework/QZPAttributeSound.h"
#include "model/framework/QZPAttributeSprite.h"
#include "tests/support/LogCapture.h"

using namespace framework_test;
using engine::CCDictionary;

namespace {

class ActionLinks : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // One model holds two outputs, A and B, and two inputs, X and Y, so every link stays
        // within one graph.
        m_model = registered(new QZModel("QZNodeUI", "graph"));
        a = output("A");
        b = output("B");
        x = input("X");
        y = input("Y");
    }
    QZPAttributeAction* output(const char* name)
    {
        return m_model->addAttributeOf<QZPAttributeAction>(name, kQZPAttributeAction, 0, nullptr, kQZPLinkOutput);
    }
    QZPAttributeAction* input(const char* name)
    {
        return m_model->addAttributeOf<QZPAttributeAction>(name, kQZPAttributeAction, 0, nullptr, kQZPLinkInput);
    }
    QZModel* m_model = nullptr;
    QZPAttributeAction *a = nullptr, *b = nullptr, *x = nullptr, *y = nullptr;
};

TEST_F(ActionLinks, RelinkingAnOutputMovesItsOneTarget)
{
    // An output has one target, so linking it to y drops it from x's list.
    a->link(x);
    a->link(y);
    EXPECT_FALSE(x->isLinkedTo(a));
    EXPECT_TRUE(y->isLinkedTo(a));
    EXPECT_EQ(a->target(), y);
    EXPECT_EQ(a->links().size(), 1u);
}

TEST_F(ActionLinks, InputListsOutputsInOrderAndUnlinkAllClearsBothSides)
{
    a->link(x);
    b->link(x);
    // The input lists outputs in the order they linked.
    EXPECT_EQ(x->links(), (std::vector<QZPAttributeAction*>{a, b}));
    x->unlinkAll();
    EXPECT_TRUE(x->links().empty());
    EXPECT_EQ(a->target(), nullptr);
    EXPECT_EQ(b->target(), nullptr);
}

TEST_F(ActionLinks, EitherEndGivesTheSameState)
{
    // Calling link from the input end sets the same two sides as linking from the output.
    x->link(a);
    EXPECT_EQ(a->target(), x);
    EXPECT_EQ(x->links(), (std::vector<QZPAttributeAction*>{a}));
    x->link(a); // again: nothing changes
    EXPECT_EQ(x->links().size(), 1u);
}

TEST_F(ActionLinks, SameDirectionsAndClosedEndsTakeNoLink)
{
    // Output to output and input to input are both refused, as is any link to an input whose
    // linking is disabled.
    a->link(b);
    x->link(y);
    EXPECT_EQ(a->target(), nullptr);
    EXPECT_TRUE(y->links().empty());
    x->setLinkEnabled(false);
    a->link(x);
    EXPECT_EQ(a->target(), nullptr);
    EXPECT_TRUE(x->links().empty());
}

TEST_F(ActionLinks, RemoveSourceAndDestructionLeaveNoDanglingEnd)
{
    a->link(x);
    // removeSource called on the input also clears the output's target.
    x->removeSource(a);
    EXPECT_EQ(a->target(), nullptr);
    {
        // An attribute made straight from the factory is given the output direction before it
        // links.
        engine::RefPtr<QZPAttributeAction> lonely(
            static_cast<QZPAttributeAction*>(QZPAttribute::createOfKind(m_model, kQZPAttributeAction, 0)));
        lonely->setLinkDirection(kQZPLinkOutput);
        lonely->link(y);
        EXPECT_TRUE(y->isLinkedTo(lonely.get()));
        engine::CCPoolManager::sharedPoolManager()->finalize(); // only the RefPtr holds it now
    }
    // Destroying the linked output removed it from y's list, so y holds no link to it.
    EXPECT_TRUE(y->links().empty());
}

TEST_F(ActionLinks, LinksDictionaryAndLoadingByNameOrIndex)
{
    QZModel* target = registered(new QZModel("QZNodeScene", "next"));
    // A Float comes first under the same name: the output takes the action attribute.
    target->addAttribute("Load", kQZPAttributeFloat);
    // Load is added after a Float of the same name, so lookups by name must choose the action
    // attribute.
    auto* load = target->addAttributeOf<QZPAttributeAction>("Load", kQZPAttributeAction);

    a->link(load);
    // An output writes the target's model id, the attribute name and isAction; an input writes an
    // empty dictionary.
    CCDictionary* links = a->linksDictionary();
    EXPECT_EQ(links->valueForKey("connectedModelId")->uintValue(), target->id());
    EXPECT_EQ(links->valueForKey("attributeName")->string(), "Load");
    EXPECT_EQ(links->valueForKey("isAction")->string(), "true");
    EXPECT_EQ(x->linksDictionary()->count(), 0u);
    a->unlinkAll();

    // Loading the written dictionary into a different output links it to the same attribute.
    b->loadLinks(links);
    EXPECT_EQ(b->target(), load);

    const std::string targetId = std::to_string(target->id());
    const std::string indexOfLoad = std::to_string(target->indexOfAttribute(load));
    // Each entry is loaded into a fresh output. Only the index of the action attribute links.
    // Index 1, an index of a Float, does not link, and neither do index 0, an out-of-range index,
    // an unknown name, model id 0 or an unknown model.
    struct {
        const char* label;
        CCDictionary* entry;
        bool linked;
    } cases[] = {
        {"by index", dict({{"connectedModelId", targetId.c_str()}, {"connectedAttrIndex", indexOfLoad.c_str()}}), true},
        {"index of a float", dict({{"connectedModelId", targetId.c_str()}, {"connectedAttrIndex", "1"}}), false},
        {"index out of range", dict({{"connectedModelId", targetId.c_str()}, {"connectedAttrIndex", "99"}}), false},
        {"index zero", dict({{"connectedModelId", targetId.c_str()}, {"connectedAttrIndex", "0"}}), false},
        {"unknown name", dict({{"connectedModelId", targetId.c_str()}, {"attributeName", "Nope"}}), false},
        {"model id zero", dict({{"connectedModelId", "0"}, {"attributeName", "Load"}}), false},
        {"unknown model", dict({{"connectedModelId", "99999"}, {"attributeName", "Load"}}), false},
    };
    for (const auto& c : cases) {
        QZPAttributeAction* out = output("O");
        out->loadLinks(c.entry);
        EXPECT_EQ(out->target() == load, c.linked) << c.label;
        out->unlinkAll();
    }
    // Inputs read no links.
    x->loadLinks(links);
    EXPECT_TRUE(x->links().empty());
}

TEST_F(ActionLinks, CopyFromLinksTheCopyToTheSameTarget)
{
    a->link(x);
    // The copy gets its own link to x, so x now lists both outputs.
    b->copyFrom(a);
    EXPECT_EQ(b->target(), x);
    EXPECT_EQ(x->links(), (std::vector<QZPAttributeAction*>{a, b}));
    y->copyFrom(x); // inputs copy no links
    EXPECT_TRUE(y->links().empty());
}

class ReferenceLinks : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // Registered models of several classes, so each reference attribute can be given both a
        // matching model and a wrong one.
        m_owner = registered(new QZModel("QZModelObject", "owner"));
        m_sound = registered(new QZModel("QZModelSound", "sound"));
        m_container = registered(new QZModel("QZModelSpriteContainer", "sprite"));
        m_asset = registered(new QZModelCompound("QZModelAssetObstacle", "rock"));
    }
    static CCDictionary* valueEntry(const QZModel* model)
    {
        return dict({{"value", std::to_string(model->id()).c_str()}});
    }
    QZModel *m_owner = nullptr, *m_sound = nullptr, *m_container = nullptr, *m_asset = nullptr;
};

TEST_F(ReferenceLinks, ReferencesOfTheWrongClassAreRefused)
{
    auto* sprite = m_owner->addAttributeOf<QZPAttributeSprite>("Image", kQZPAttributeSprite);
    auto* sound = m_owner->addAttributeOf<QZPAttributeSound>("Sound", kQZPAttributeSound);
    auto* asset = m_owner->addAttributeOf<QZPAttributeAsset>("Asset", kQZPAttributeAsset);

    testing_support::LogCapture log;
    // A sprite accepts the container, but a sound model clears it and logs the mismatch.
    sprite->loadLinks(valueEntry(m_container));
    EXPECT_EQ(sprite->container(), m_container);
    sprite->loadLinks(valueEntry(m_sound));
    EXPECT_EQ(sprite->container(), nullptr);
    EXPECT_TRUE(log.contains("[QZPAttributeSprite] - object type id mismatch"));

    // Sound references follow the same rule with the classes swapped.
    sound->loadLinks(valueEntry(m_sound));
    EXPECT_EQ(sound->sound(), m_sound);
    sound->loadLinks(valueEntry(m_container));
    EXPECT_EQ(sound->sound(), nullptr);

    asset->loadLinks(valueEntry(m_asset));
    EXPECT_EQ(asset->asset(), m_asset);
    asset->loadLinks(valueEntry(m_sound));
    EXPECT_EQ(asset->asset(), nullptr);
    EXPECT_TRUE(log.contains("[QZPAttributeAsset] - object type id mismatch"));

    // An empty value leaves the reference alone.
    asset->setValue(m_asset);
    asset->loadLinks(dict({{"value", ""}}));
    EXPECT_EQ(asset->asset(), m_asset);
}

TEST_F(ReferenceLinks, DisabledLinkAttributesWriteNoConnection)
{
    auto* sprite = m_owner->addAttributeOf<QZPAttributeSprite>("Image", kQZPAttributeSprite);
    sprite->setContainer(m_container);
    // The links dictionary carries the container id, and the owner's connections list the
    // attribute under its name.
    EXPECT_EQ(sprite->linksDictionary()->valueForKey("value")->uintValue(), m_container->id());
    EXPECT_NE(m_owner->connectionsDictionary()->objectForKey("Image"), nullptr);
    // Once disabled, the attribute writes no links dictionary and drops out of the owner's
    // connections.
    sprite->setEnabled(false);
    EXPECT_EQ(sprite->linksDictionary(), nullptr);
    EXPECT_EQ(m_owner->connectionsDictionary()->objectForKey("Image"), nullptr);
}

TEST_F(ReferenceLinks, EmittersListedTwiceAreLetGoOfOnce)
{
    QZModel* particles = registered(new QZModelCompound("QZModelObjectAsset", "fx"));
    auto* list = particles->addAttributeOf<QZPAttributeParticlesEmitters>("Emitters", kQZPAttributeParticlesEmitters);
    QZModel* emitter = registered(new QZModelCompound("QZModelObjectAssetParticlesEmitter", "spark"));
    const std::string id = std::to_string(emitter->id());
    // The list names the emitter twice, plus a sound model and an id that no model has.
    list->loadLinks(with(CCDictionary::create(), "emitters",
                         array({id.c_str(), id.c_str(), std::to_string(m_sound->id()).c_str(), "424242"})));
    ASSERT_EQ(list->emitters().size(), 2u); // the sound and the unknown id are skipped
    // The duplicate id is kept twice, both in the list and in what is written.
    EXPECT_EQ(list->linksDictionary()->arrayForKey("emitters")->count(), 2u);
    engine::RefPtr<QZModel> watch(emitter);
    // Recorded while the RefPtr also holds the emitter. After unlinkAll the count falls by exactly
    // one, even though the emitter was listed twice.
    const unsigned int before = emitter->retainCount();
    list->unlinkAll(); // unregisters the emitter and drops the store's reference once
    EXPECT_TRUE(list->emitters().empty());
    EXPECT_FALSE(store()->isRegistered(emitter));
    EXPECT_EQ(emitter->retainCount(), before - 1);
}

TEST_F(ReferenceLinks, ShapeEntryReplacesOrKeepsTheShape)
{
    auto* shape = m_owner->addAttributeOf<QZPAttributeShape>("Shape", kQZPAttributeShape);
    shape->setShape(QZPAttributeShape::createShape(1));
    QZModel* polygon = shape->shape();
    EXPECT_EQ(shape->shapeType(), 1);
    // An entry without shapeType keeps the existing polygon.
    shape->loadValues(dict({{"visible", "1"}}));
    EXPECT_EQ(shape->shape(), polygon);

    // shapeType 2 with id 0 builds a QZModelCircle. It writes its shape type and class name and is
    // not registered with the store.
    shape->loadValues(dict({{"shapeType", "2"}, {"id", "0"}}));
    ASSERT_NE(shape->shape(), nullptr);
    EXPECT_EQ(shape->shape()->className(), "QZModelCircle");
    CCDictionary* written = shape->valuesDictionary();
    EXPECT_EQ(written->valueForKey("shapeType")->string(), "2");
    EXPECT_EQ(written->valueForKey("className")->string(), "QZModelCircle");
    EXPECT_FALSE(store()->isRegistered(shape->shape()));
}

} // namespace
