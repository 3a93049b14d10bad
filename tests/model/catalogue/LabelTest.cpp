/*
 * Tests label attributes. A parameterised suite loads each Action choice with right alignment and
 * checks which attributes are visible and the alignment index. Other tests cover the stored
 * calculated size, which applies only when the label has user text and a font model. They also
 * check that no label is made without a font model, and that the width then falls back to 100.
 */
#include "CatalogueFixture.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/QZModelObjectLabel.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeString.h"

#include <string>
#include <vector>

using engine::CCDictionary;
using engine::CCString;

namespace {

class LabelTest : public CatalogueTest {
protected:
    // Puts a dictionary under attribute whose "selectedStringValue" is key, the form an enum
    // choice takes in saved attributes, and returns the whole dictionary ready for loadAttributes.
    static CCDictionary* withSelection(QZModel* model, const char* attribute, const char* key)
    {
        CCDictionary* values = model->attributesDictionary();
        CCDictionary* entry = CCDictionary::create();
        entry->setObject(CCString::create(key), "selectedStringValue");
        values->setObject(entry, attribute);
        return values;
    }
};

// shown and hidden hold attribute names that must be visible or hidden once the given action is
// loaded.
struct VisibilityCase {
    const char* action;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    int alignmentIndex; // with "kCCTextAlignmentRight" selected
};

// Runs FollowsTheAction once for each VisibilityCase listed in INSTANTIATE_TEST_SUITE_P below.
class LabelVisibilityTest : public LabelTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(LabelVisibilityTest, FollowsTheAction)
{
    auto* label = create<QZModelObjectLabel>("QZModelObjectLabel");
    CCDictionary* values = withSelection(label, "Action", GetParam().action);
    CCDictionary* alignment = CCDictionary::create();
    alignment->setObject(CCString::create("kCCTextAlignmentRight"), "selectedStringValue");
    values->setObject(alignment, "Alignment");
    // Action and Alignment are loaded in one call, so the visibility checks see both choices
    // applied together.
    label->loadAttributes(values);
    for (const std::string& name : GetParam().shown) EXPECT_TRUE(label->attributeByName(name)->isVisible()) << name;
    for (const std::string& name : GetParam().hidden) EXPECT_FALSE(label->attributeByName(name)->isVisible()) << name;
    // With right alignment selected, the index is 1 under kCustomVector and 2 under the other
    // three actions.
    EXPECT_EQ(label->alignmentIndex(), GetParam().alignmentIndex);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, LabelVisibilityTest,
    ::testing::Values(
        VisibilityCase{"kCustomVector", {"Text", "Tracking"}, {"Alignment", "World", "Score Type", "Amount"}, 1},
        VisibilityCase{"kStartSceneName", {"Alignment"}, {"Text", "Tracking", "World", "Score Type", "Amount"}, 2},
        VisibilityCase{"kLoadingCounter",
                       {"Alignment"},
                       {"Text", "Tracking", "World", "Score Type", "Amount", "Autohide"},
                       2},
        VisibilityCase{"kScoreVector", {"Alignment", "World", "Score Type", "Amount"}, {"Text", "Tracking"}, 2}));

TEST_F(LabelTest, CalculatedSizeOnlyForUserTextInAFont)
{
    // The font is created before the label, so the label's default "Font" value is this font's id.
    QZModel* font = store()->createModel("QZModelFont");
    auto* label = create<QZModelObjectLabel>("QZModelObjectLabel");
    EXPECT_EQ(label->attributeNamed<QZPAttributeEnum>("Font")->value(), std::to_string(font->id()));
    CCDictionary* values = label->attributesDictionary();
    // The stored size is used only because Text is also given a value, and the width 240.5 is
    // written back as "{240.500,60.000}".
    values->setObject(CCString::create("{240.5,60}"), "calculatedSize");
    CCDictionary* text = CCDictionary::create();
    text->setObject(CCString::create("Hello"), "value");
    values->setObject(text, "Text");
    label->loadAttributes(values);
    EXPECT_EQ(label->contentSize().width, 240.5f);
    EXPECT_EQ(label->attributesDictionary()->valueForKey("calculatedSize")->m_sString, "{240.500,60.000}");

    // Clearing the text drops the width back to 100 and removes "calculatedSize" from the written
    // attributes.
    label->attributeNamed<QZPAttributeString>("Text")->setValue("");
    EXPECT_EQ(label->contentSize().width, 100);
    EXPECT_EQ(label->attributesDictionary()->objectForKey("calculatedSize"), nullptr);
}

TEST_F(LabelTest, NoLabelWithoutAFontModel)
{
    auto* label = create<QZModelObjectLabel>("QZModelObjectLabel");
    // With no font model in the store, createLabel returns null.
    EXPECT_EQ(label->createLabel(), nullptr);
    // A "Font" naming another class is not taken as a font.
    QZModel* sound = store()->createModel("QZModelSound");
    // The id of a sound is set as the font; it still yields no label and leaves the width at 100.
    label->attributeNamed<QZPAttributeEnum>("Font")->setValue(std::to_string(sound->id()));
    EXPECT_EQ(label->createLabel(), nullptr);
    EXPECT_EQ(label->contentSize().width, 100);
}

} // namespace
