/*
 * Checks the text object built from a label model. It creates a bitmap-font label child when the
 * model's font file loads. Each update either copies text, transform and opacity from the model or
 * writes a score or load-progress number, and the autohide fade starts once. The fixture points
 * the resource root at a temporary folder holding one digit font named after a new font model's
 * id. Afterwards it restores the root and purges the font and texture caches.
 */
#include "objects/QZPObjectText.h"

#include "engine/base/CCPoolManager.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/render/CCTextureCache.h"
#include "engine/scene/CCLabelBMFont.h"
#include "model/catalogue/QZCatalogue.h"
#include "model/catalogue/QZModelObjectLabel.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeString.h"
#include "services/QZPProgressTables.h"
#include "tests/support/DigitFont.h"

#include <gtest/gtest.h>

#include <string>

using engine::CCLabelBMFont;
using engine::CCPoint;

namespace {

// A project folder with one bitmap font of the digits.
class TextObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QZCatalogue::install();
        store()->clean();
        // Score records are global, so they are cleared to keep an earlier test's numbers out of
        // score labels.
        gScoreRecords.clear();
        m_oldRoot = engine::CCFileUtils::sharedFileUtils()->getResourceRoot();
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(m_dir.path());
        m_font = store()->createModel("QZModelFont");
        // The file name carries the font model's id, and label() sets the Font attribute to that
        // same id, so labels find this file.
        ASSERT_TRUE(testing_support::writeDigitFont(m_dir, "data/fonts/QZModelFont_ID" + std::to_string(m_font->id()) + ".fnt"));
    }

    void TearDown() override
    {
        engine::CCPoolManager::sharedPoolManager()->finalize();
        gScoreRecords.clear();
        store()->clean();
        // Drops font and texture data loaded from the temporary folder before the old root comes
        // back.
        CCLabelBMFont::purgeCachedData();
        engine::CCTextureCache::purgeSharedTextureCache();
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(m_oldRoot);
        engine::CCDirector::purgeDirector();
    }

    static QZModelController* store() { return QZModelController::sharedInstance(); }

    QZModelObjectLabel* label(const std::string& action)
    {
        auto* model = dynamic_cast<QZModelObjectLabel*>(store()->createModel("QZModelObjectLabel"));
        // The Font enum is keyed by the font model's id as a string.
        model->attributeNamed<QZPAttributeEnum>("Font")->setValue(std::to_string(m_font->id()));
        model->attributeNamed<QZPAttributeEnum>("Action")->setValue(action);
        model->setPosition(CCPoint(200, 100));
        return model;
    }

    static void set(QZModel* model, const std::string& name, const std::string& key)
    {
        model->attributeNamed<QZPAttributeEnum>(name)->setValue(key);
    }

    static CCLabelBMFont* shown(QZPObjectText* text)
    {
        // Null when no label child was made, as with a missing font.
        return dynamic_cast<CCLabelBMFont*>(text->getChildByTag(QZPObjectText::kLabelTag));
    }

private:
    testing_support::TempDir m_dir;
    std::string m_oldRoot;
    QZModel* m_font = nullptr;
};

} // namespace

TEST_F(TextObjectTest, NullModelGivesNoObject)
{
    // A null model gives no object.
    EXPECT_EQ(QZPObjectText::create(nullptr), nullptr);
}

TEST_F(TextObjectTest, UserTextStaysAndTheLabelFollowsTheModel)
{
    QZModelObjectLabel* model = label("kCustomVector");
    model->attributeNamed<QZPAttributeString>("Text")->setValue("42");
    model->setZDepth(7);
    model->setScale(CCPoint(2, 3));
    model->setRotation(30);
    model->setOpacity(1.5f);
    QZPObjectText* text = QZPObjectText::create(model);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->typeFlags(), kObjectTypeText);
    EXPECT_EQ(text->model(), model);
    CCLabelBMFont* shownLabel = shown(text);
    ASSERT_NE(shownLabel, nullptr);
    // The model's z depth sets the label's z order at creation, before any update.
    EXPECT_EQ(shownLabel->getZOrder(), 7);

    // Text, position, scale and rotation are copied from the model only on update.
    text->update(0);
    EXPECT_STREQ(shownLabel->getString(), "42");
    EXPECT_EQ(shownLabel->getPosition(), CCPoint(200, 100));
    EXPECT_FLOAT_EQ(shownLabel->getScaleX(), 2);
    EXPECT_FLOAT_EQ(shownLabel->getScaleY(), 3);
    EXPECT_FLOAT_EQ(shownLabel->getRotation(), 30);
    // Opacity above 1 is clamped.
    EXPECT_EQ(shownLabel->getOpacity(), 255);
}

TEST_F(TextObjectTest, ScoreLabelFollowsItsRecordEveryFrame)
{
    QZModelObjectLabel* model = label("kScoreVector");
    set(model, "World", "kGlobal");
    set(model, "Score Type", "kScoreDistance");
    set(model, "Amount", "kScoreBest");
    QZPObjectText* text = QZPObjectText::create(model);
    // The empty key is the global record that World kGlobal reads. Changing it after create still
    // shows, because each update reads the record again.
    scoreRecordFor("").distance.best = 152.7f;
    text->update(1.0f / 30);
    // 152.7 is written as a whole number: 153.
    EXPECT_STREQ(shown(text)->getString(), "153");
    scoreRecordFor("").distance.best = 1000.2f;
    text->update(1.0f / 30);
    EXPECT_STREQ(shown(text)->getString(), "1000");
}

TEST_F(TextObjectTest, NamedWorldShowsThatWorldsCoins)
{
    QZModelObjectLabel* model = label("kScoreVector");
    set(model, "World", "Desert");
    set(model, "Score Type", "kScoreCoins");
    set(model, "Amount", "kScoreTotal");
    // The record is set before create; update then shows Desert's coin total.
    scoreRecordFor("Desert").coins.total = 25;
    QZPObjectText* text = QZPObjectText::create(model);
    text->update(0);
    EXPECT_STREQ(shown(text)->getString(), "25");
}

TEST_F(TextObjectTest, LoadingCounterShowsTheLoadProgress)
{
    QZPObjectText* text = QZPObjectText::create(label("kLoadingCounter"));
    text->update(0);
    // The counter writes the store's load progress as a plain integer string.
    EXPECT_EQ(std::string(shown(text)->getString()), std::to_string(store()->loadProgress()));
}

TEST_F(TextObjectTest, AutohideFadesOnceAndRestartKeepsTheFade)
{
    QZModelObjectLabel* model = label("kCustomVector");
    // The label starts to fade once its lifetime reaches 3 s.
    model->attributeNamed<QZPAttributeFloat>("Autohide")->setValue(3);
    model->setOpacity(0.5f);
    QZPObjectText* text = QZPObjectText::create(model);
    CCLabelBMFont* shownLabel = shown(text);

    text->update(2.9f);
    EXPECT_FALSE(text->isFading());
    // Model opacity 0.5 gives 0.5 × 255 = 127.5, shown as 127.
    EXPECT_EQ(shownLabel->getOpacity(), 127);
    EXPECT_EQ(shownLabel->numberOfRunningActions(), 0u);
    // 2.9 + 0.1 reaches the 3 s autohide, so the fade action starts.
    text->update(0.1f);
    EXPECT_TRUE(text->isFading());
    EXPECT_EQ(shownLabel->numberOfRunningActions(), 1u);

    // The opacity curve no longer applies; the fade runs once.
    shownLabel->setOpacity(9);
    text->update(0.1f);
    // Once fading, update no longer writes the model's opacity, so the value set by hand stays.
    EXPECT_EQ(shownLabel->getOpacity(), 9);
    EXPECT_EQ(shownLabel->numberOfRunningActions(), 1u);

    // restart zeroes the lifetime but keeps the fading state.
    text->restart();
    EXPECT_FLOAT_EQ(text->lifeTime(), 0);
    EXPECT_TRUE(text->isFading());
    text->update(5);
    // Even past the autohide time again, no second fade action starts.
    EXPECT_EQ(shownLabel->numberOfRunningActions(), 1u);
    text->cleanup(); // as its screen does when it goes
}

TEST_F(TextObjectTest, HiddenLabelDoesNotStartItsFade)
{
    QZModelObjectLabel* model = label("kCustomVector");
    model->attributeNamed<QZPAttributeFloat>("Autohide")->setValue(1);
    QZPObjectText* text = QZPObjectText::create(model);
    // A hidden text still ages but does not start its fade.
    text->setVisible(false);
    text->update(2);
    EXPECT_FALSE(text->isFading());
    text->setVisible(true);
    text->update(0);
    // Its lifetime is already past 1 s, so the fade starts on the first update after it becomes
    // visible.
    EXPECT_TRUE(text->isFading());
    text->cleanup();
}

TEST_F(TextObjectTest, LabelWithoutAFontShowsNothing)
{
    QZModelObjectLabel* model = label("kScoreVector");
    // No font file exists for this id, so no label is made.
    model->attributeNamed<QZPAttributeEnum>("Font")->setValue("99999");
    QZPObjectText* text = QZPObjectText::create(model);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(shown(text), nullptr);
    text->update(1);
    // Without a label, update still advances the lifetime.
    EXPECT_FLOAT_EQ(text->lifeTime(), 1);
}
