#include "FrameworkTestSupport.h"
#include "model/framework/QZModelCompound.h"
#include "model/framework/QZPAttributeAction.h"
#include "model/framework/QZPAttributeAsset.h"
#include "model/framework/QZPAttributeParticlesEmitters.h"
#include "model/framework/QZPAttributeSound.h"
#include "model/framework/QZPAttributeSprite.h"

#include <functional>
#include <set>
#include <string>

using namespace framework_test;

namespace {

// Link kinds: the links dictionary of a linked attribute, read by a fresh
// attribute of the same kind, is written again unchanged.
struct LinkCase {
    const char* label;
    int kind;
    int linkDirection;
    // Links the attribute to models it registers itself.
    std::function<void(QZPAttribute*)> link;
    std::set<std::string> keys;
};

class LinkRoundTrip : public FrameworkTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkRoundTrip, WritesItsKeysAndReadsThemBack)
{
    const LinkCase& c = GetParam();
    QZModel* owner = registered(new QZModelCompound("QZModelObject", "owner"));
    QZPAttribute* written = owner->addAttribute("A", c.kind, 0, nullptr, c.linkDirection);
    c.link(written);
    engine::CCDictionary* links = written->linksDictionary();
    ASSERT_NE(links, nullptr);
    std::set<std::string> keys;
    for (const auto& key : links->keys()) keys.insert(key);
    EXPECT_EQ(keys, c.keys) << c.label;

    QZPAttribute* read = owner->addAttribute("B", c.kind, 0, nullptr, c.linkDirection);
    read->loadLinks(links);
    EXPECT_EQ(plistText(read->linksDictionary()), plistText(links)) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LinkRoundTrip,
    ::testing::Values(
        LinkCase{"sprite", kQZPAttributeSprite, kQZPLinkInput,
                 [](QZPAttribute* a) {
                     static_cast<QZPAttributeSprite*>(a)->setContainer(
                         store()->createModel("QZModelSpriteContainer"));
                 },
                 {"value"}},
        LinkCase{"asset", kQZPAttributeAsset, kQZPLinkInput,
                 [](QZPAttribute* a) {
                     static_cast<QZPAttributeAsset*>(a)->setValue(store()->createModel("QZModelAssetObstacle"));
                 },
                 {"value"}},
        LinkCase{"sound", kQZPAttributeSound, kQZPLinkInput,
                 [](QZPAttribute* a) { static_cast<QZPAttributeSound*>(a)->setValue(store()->createModel("QZModelSound")); },
                 {"value"}},
        LinkCase{"emitters", kQZPAttributeParticlesEmitters, kQZPLinkInput,
                 [](QZPAttribute* a) {
                     auto* list = static_cast<QZPAttributeParticlesEmitters*>(a);
                     list->addEmitter(store()->createModel("QZModelObjectAssetParticlesEmitter"));
                     list->addEmitter(store()->createModel("QZModelObjectAssetParticlesEmitter"));
                 },
                 {"emitters"}},
        LinkCase{"action output", kQZPAttributeAction, kQZPLinkOutput,
                 [](QZPAttribute* a) {
                     QZModel* node = store()->createModel("QZNodeScene");
                     static_cast<QZPAttributeAction*>(a)->link(
                         node->attributeNamed<QZPAttributeAction>("Load"));
                 },
                 {"connectedModelId", "attributeName", "isAction"}},
        LinkCase{"unlinked sprite", kQZPAttributeSprite, kQZPLinkInput, [](QZPAttribute*) {}, {}}),
    [](const ::testing::TestParamInfo<LinkCase>& info) {
        std::string name = info.param.label;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

} // namespace
