// The bundled demo's particle effects: each is built with one system per
// emitter, its texture read from the demo's effects folder.
#include "engine/platform/CCFileUtils.h"
#include "engine/render/CCTextureCache.h"
#include "engine/scene/CCParticleSystemQuad.h"
#include "model/catalogue/QZModelLevelSection.h"
#include "model/catalogue/QZModelObjectAssetParticles.h"
#include "objects/QZPObjectAssetParticles.h"
#include "tests/objects/support/ObjectFixture.h"
#include "tests/support/ProjectSteps.h"

#include <string>

namespace {

// Points the file utilities' resource root at the source tree's demo folder for each test, so the
// effects' textures load from there, and puts the old root back afterwards.
class DemoParticlesTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        m_oldRoot = engine::CCFileUtils::sharedFileUtils()->getResourceRoot();
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(std::string(QZ_SOURCE_DIR) + "/demo");
    }
    void TearDown() override
    {
        // Textures are dropped before the root is restored, so none read from the demo folder stay
        // cached for later tests.
        engine::CCTextureCache::sharedTextureCache()->removeAllTextures();
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(m_oldRoot);
        ObjectFixture::TearDown();
    }

private:
    std::string m_oldRoot;
};

} // namespace

TEST_F(DemoParticlesTest, TheCannonSectionsEffectsEmit)
{
    ASSERT_TRUE(testing_support::loadProject(store(), testing_support::demoData()));
    QZModelLevelSection* cannon = testing_support::levelSection(store(), "Cannon");
    ASSERT_NE(cannon, nullptr);
    int effects = 0;
    for (QZModelObject* child : cannon->children()) {
        auto* model = dynamic_cast<QZModelObjectAssetParticles*>(child);
        if (!model) continue;
        ++effects;
        engine::RefPtr<QZPObjectAssetParticles> object(QZPObjectAssetParticles::create(model));
        // One built particle system per emitter in the model, and at least one of them.
        ASSERT_EQ(object->emitters().size(), model->emitters().size()) << model->name();
        ASSERT_FALSE(object->emitters().empty());
        // After one second of update, every system is expected to hold particles.
        object->update(1.0f);
        for (const auto& emitter : object->emitters()) EXPECT_GT(emitter.system->getParticleCount(), 0u) << model->name();
    }
    // The Cannon section is expected to hold exactly two particle effects.
    EXPECT_EQ(effects, 2);
}
