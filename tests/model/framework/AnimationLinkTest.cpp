/*
 * Tests QZPAttributeAnimation and QZPAttributeSprite links using fake animation and container
 * models. The fixture swaps the store's creators for the animation and image class names, so
 * setSprite builds a FakeAnimation holding a minimal image compound; TearDown restores the saved
 * creators. The tests follow a sprite container through the image into the animation. They also
 * check that loading links accepts only animations, and that copying duplicates an animation but
 * shares a sprite container.
 */
#include "FrameworkTestSupport.h"
#include "model/framework/QZModelCompound.h"
#include "model/framework/QZModelLinks.h"
#include "model/framework/QZPAttributeAnimation.h"
#include "model/framework/QZPAttributePoint.h"
#include "model/framework/QZPAttributeSprite.h"

#include <map>
#include <string>
#include <vector>

using namespace framework_test;

namespace {

// Stand-ins for the catalogue's animation, image and sprite container.
class FakeAnimation : public QZModel, public QZAnimationModelLink {
public:
    FakeAnimation() : QZModel("QZModelAnimation", "") {}
    bool isLooped() const override { return looped; }
    void setLooped(bool value) override { looped = value; }
    void setDuration(float seconds) override { duration = seconds; }
    unsigned int childCount() const override { return static_cast<unsigned int>(children.size()); }
    void addAnimationChild(QZModel* child) override { children.push_back(child); }
    // Children are unregistered here but kept in removed, so a test can check the store let them
    // go and then release them itself.
    void removeAllChildren() override
    {
        for (QZModel* child : children) child->unregister();
        removed.insert(removed.end(), children.begin(), children.end());
        children.clear();
    }
    QZModel* duplicate() override
    {
        // The copy is registered with the controller like any other model, and only the looped
        // flag is carried over.
        auto* copy = new FakeAnimation();
        QZModelController::sharedInstance()->addModel(copy, -1);
        copy->looped = looped;
        return copy;
    }
    bool looped = true;
    float duration = 0;
    std::vector<QZModel*> children;
    std::vector<QZModel*> removed;
};

class FakeContainer : public QZModel, public QZSpriteContainerLink {
public:
    FakeContainer() : QZModel("QZModelSpriteContainer", "") {}
    void setUseEffects(bool value) override { useEffects = value; }
    // A fixed 45 frames gives the link test a known duration.
    int frameCount() const override { return 45; }
    bool useEffects = false;
};

class AnimationLinkTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // Saves the current creators before overriding them. TearDown puts them back, so later
        // tests in the same process get the real classes.
        for (const char* name : {"QZModelAnimation", "QZModelObjectImage"}) m_saved[name] = store()->creatorOf(name);
        store()->registerClass("QZModelAnimation", [] { return static_cast<QZModel*>(new FakeAnimation()); });
        // The image compound needs only a visible Position and an Image sprite attribute, which
        // setSprite fills with the container.
        store()->registerClass("QZModelObjectImage", [] {
            auto* image = new QZModelCompound("QZModelObjectImage", "");
            image->addAttribute("Position", kQZPAttributePoint)->setVisible(true);
            image->addAttribute("Image", kQZPAttributeSprite);
            return static_cast<QZModel*>(image);
        });
        m_owner = registered(new QZModelCompound("QZModelObject", "owner"));
        // Every test works on this one Animation attribute of a plain owner compound.
        m_attribute = m_owner->addAttributeOf<QZPAttributeAnimation>("Animation", kQZPAttributeAnimation);
    }
    void TearDown() override
    {
        for (auto& [name, creator] : m_saved) store()->registerClass(name, creator);
        FrameworkTest::TearDown();
    }
    std::map<std::string, QZModelCreator> m_saved;
    QZModel* m_owner = nullptr;
    QZPAttributeAnimation* m_attribute = nullptr;
};

TEST_F(AnimationLinkTest, SetSpriteWrapsTheContainerInARegisteredAnimation)
{
    auto* container = registered(new FakeContainer());
    // The looped flag set on the attribute before any sprite is given must carry over into the
    // animation it creates.
    m_attribute->setLooped(false);
    m_attribute->setSprite(container);
    auto* animation = dynamic_cast<FakeAnimation*>(m_attribute->animation());
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(store()->isRegistered(animation));
    EXPECT_FALSE(animation->looped);
    EXPECT_FLOAT_EQ(animation->duration, 1.5f); // 45 frames at 30 per second
    ASSERT_EQ(animation->children.size(), 1u);
    QZModel* image = animation->children[0];
    EXPECT_EQ(image->attributeNamed<QZPAttributeSprite>("Image")->container(), container);
    EXPECT_EQ(m_attribute->sprite(), container);

    // A second sprite replaces the image; none empties the animation.
    m_attribute->setSprite(container);
    // The second setSprite removed exactly one child, the first image, and that image is no longer
    // registered.
    EXPECT_EQ(animation->removed.size(), 1u);
    EXPECT_FALSE(store()->isRegistered(image));
    // Passing null clears the sprite and leaves the animation with no children.
    m_attribute->setSprite(nullptr);
    EXPECT_EQ(m_attribute->sprite(), nullptr);
    EXPECT_EQ(animation->childCount(), 0u);
    for (QZModel* removed : animation->removed) removed->release(); // unregistered: ours to drop
}

TEST_F(AnimationLinkTest, LinksReadOnlyAnimationsAndCopiesDuplicateThem)
{
    auto* animation = registered(new FakeAnimation());
    animation->looped = false;
    QZModel* other = registered(new QZModel("QZModelSound", ""));
    // A link to a registered model of another class is refused and leaves the attribute without an
    // animation.
    m_attribute->loadLinks(dict({{"value", std::to_string(other->id()).c_str()}}));
    EXPECT_EQ(m_attribute->animation(), nullptr);
    m_attribute->loadLinks(dict({{"value", std::to_string(animation->id()).c_str()}}));
    EXPECT_EQ(m_attribute->animation(), animation);
    // Linking reads the looped flag from the animation itself.
    EXPECT_FALSE(m_attribute->looped());
    EXPECT_EQ(m_attribute->linksDictionary()->valueForKey("value")->uintValue(), animation->id());

    auto* copyOwner = registered(new QZModelCompound("QZModelObject", "copy"));
    auto* copy = copyOwner->addAttributeOf<QZPAttributeAnimation>("Animation", kQZPAttributeAnimation);
    // Copying duplicates the animation into a new registered model that keeps looped false.
    copy->copyFrom(m_attribute);
    ASSERT_NE(copy->animation(), nullptr);
    EXPECT_NE(copy->animation(), animation);
    EXPECT_TRUE(store()->isRegistered(copy->animation()));
    EXPECT_FALSE(copy->looped());

    // A Sprite attribute shares its container instead.
    auto* container = registered(new FakeContainer());
    auto* sprite = m_owner->addAttributeOf<QZPAttributeSprite>("Image", kQZPAttributeSprite);
    sprite->setUseEffects(true);
    // setContainer passes the attribute's effects flag on to the container.
    sprite->setContainer(container);
    EXPECT_TRUE(container->useEffects);
    auto* spriteCopy = copyOwner->addAttributeOf<QZPAttributeSprite>("Image", kQZPAttributeSprite);
    // Unlike the animation, a copied sprite attribute points at the very same container.
    spriteCopy->copyFrom(sprite);
    EXPECT_EQ(spriteCopy->container(), container);
}

} // namespace
