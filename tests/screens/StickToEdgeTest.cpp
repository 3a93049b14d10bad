// Screen objects with "Stick To Edge" measure the edges on the project's own
// design screen (by its orientation), whatever design size the window has.
#include "screens/QZPObjectButton.h"
#include "screens/ui/QZPObjectImage.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCPoolManager.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCDirector.h"
#include "objects/gameplay/QZPInputController.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/catalogue/QZModelObjectImage.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelGeneralSettings.h"

#include <gtest/gtest.h>

#include <functional>

using engine::CCDirector;
using engine::CCPoint;
using engine::CCSize;

namespace {

struct EdgeCase {
    const char* name;
    int orientation; // 0 landscape, 1 portrait
    CCPoint visibleOrigin;
    CCSize visibleSize;
    CCPoint placed;
    CCPoint expected;
};

// The window keeps a 1136 x 640 design size for portrait projects too.
const EdgeCase kEdgeCases[] = {
    // Portrait design 640 x 1136: right of 448 and above 795.2 keep their distance to the far edges.
    {"portrait", 1, {0, 0}, {1136, 640}, {600, 1000}, {1136 - 40, 640 - 136}},
    // Landscape design 1136 x 640 on a wider window: the right edge moves out, the bottom stays.
    {"landscape", 0, {-100, 0}, {1336, 640}, {1000, 100}, {1336 - 100 - 136, 100}},
};

struct ObjectKind {
    const char* name;
    std::function<engine::CCNode*()> make; // the object for a placed model
};

class StickToEdgeTest : public ::testing::TestWithParam<EdgeCase> {
protected:
    void SetUp() override
    {
        QZCatalogue::install();
        QZModelController::sharedInstance()->clean();
        auto* settings =
            dynamic_cast<QZModelGeneralSettings*>(QZModelController::sharedInstance()->createModel("QZModelGeneralSettings"));
        ASSERT_NE(settings, nullptr);
        engine::CCDictionary* values = settings->attributesDictionary();
        values->setObject(engine::CCString::create(GetParam().orientation == 0 ? "QZPScreenOrientationLandscape"
                                                                                : "QZPScreenOrientationPortrait"),
                          "orientation");
        settings->loadAttributes(values);
        ASSERT_EQ(settings->orientation(), GetParam().orientation);
        engine::ViewMetrics metrics;
        metrics.visibleOrigin = GetParam().visibleOrigin;
        metrics.visibleSize = GetParam().visibleSize;
        CCDirector::sharedDirector()->setViewMetrics(metrics);
    }

    void TearDown() override
    {
        QZPInputController::clearBoundButtons();
        CCDirector::purgeDirector();
        QZModelController::sharedInstance()->clean();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }

    // A placed model of that class with "Stick To Edge" on.
    static QZModelObjectImage* placed(const char* className)
    {
        auto* model =
            dynamic_cast<QZModelObjectImage*>(QZModelController::sharedInstance()->createModel(className));
        model->setPosition(GetParam().placed);
        model->setStickToEdge(true);
        return model;
    }
};

} // namespace

TEST_P(StickToEdgeTest, ImagesAndButtonsKeepTheirDistanceToTheNearerEdge)
{
    const ObjectKind kinds[] = {
        {"image", []() -> engine::CCNode* {
             return QZPObjectImage::create(placed("QZModelObjectImage"), 1, true);
         }},
        {"button", []() -> engine::CCNode* {
             return createButtonForModel(dynamic_cast<QZModelObjectButton*>(placed("QZModelObjectButton")), nullptr);
         }},
    };
    for (const ObjectKind& kind : kinds) {
        engine::CCNode* node = kind.make();
        ASSERT_NE(node, nullptr) << kind.name;
        for (const float dt : {0.0f, 0.5f}) {
            node->update(dt);
            EXPECT_FLOAT_EQ(node->getPositionX(), GetParam().expected.x) << kind.name << " " << GetParam().name;
            EXPECT_FLOAT_EQ(node->getPositionY(), GetParam().expected.y) << kind.name << " " << GetParam().name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Projects, StickToEdgeTest, ::testing::ValuesIn(kEdgeCases),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });
