/*
 * Tests SharedNames::intern, which gives back one kept string per distinct text whatever type it
 * came from, and checks that class names, attribute names and renamed attributes use those kept
 * strings. The curves test checks that QZCurves is empty and finds nothing until a curve is set,
 * and is emptied again by assigning an empty QZCurveMap.
 */
#include "FrameworkTestSupport.h"
#include "engine/base/PropertyList.h"
#include "model/framework/QZAnimationCurve.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/SharedNames.h"

#include <string>

using namespace framework_test;

namespace {

class SharedNamesTest : public FrameworkTest {};

TEST_F(SharedNamesTest, EqualTextsShareOneNameWhereverTheyComeFrom)
{
    std::string first = "Linear Velocity";
    const std::string& name = SharedNames::intern(first);
    first[0] = 'X'; // the caller's buffer changes: the kept name does not
    EXPECT_EQ(name, "Linear Velocity");
    // The same text from a temporary std::string and from a literal gives the same address.
    EXPECT_EQ(&SharedNames::intern(std::string("Linear Velocity")), &name);
    EXPECT_EQ(&SharedNames::intern("Linear Velocity"), &name);
    // After the change, first interns as the new text and gets that text's own entry.
    EXPECT_EQ(&SharedNames::intern(first), &SharedNames::intern("Xinear Velocity"));
    EXPECT_NE(&SharedNames::intern(first), &name);
    EXPECT_EQ(SharedNames::intern({}), "");
}

TEST_F(SharedNamesTest, ModelsOfAClassShareTheirNames)
{
    QZModel* a = registered(new QZModel("QZModelSound", "a"));
    QZModel* b = registered(new QZModel("QZModelSound", "b"));
    // Two models of one class hold the same class-name string and the same name-attribute name
    // string.
    EXPECT_EQ(&a->classNameRef(), &b->classNameRef());
    EXPECT_EQ(&a->attributeAt(0)->nameRef(), &b->attributeAt(0)->nameRef());
    EXPECT_EQ(a->attributeAt(0)->nameRef(), "Name");
}

// A renamed attribute is found, read and written under its new name only.
TEST_F(SharedNamesTest, ARenamedAttributeReadsUnderItsNewName)
{
    QZModel* model = registered(new QZModel("QZModelSound", "holder"));
    auto* speed = model->addAttributeOf<QZPAttributeFloat>("Speed", kQZPAttributeFloat);
    ASSERT_NE(speed, nullptr);
    speed->setName("Pace");
    // The old name no longer finds the attribute.
    EXPECT_EQ(model->attributeByName("Speed"), nullptr);
    EXPECT_EQ(model->attributeByName("Pace"), speed);
    // The file holds both a Speed entry of 3 and a Pace entry of 7.
    const std::string xml = R"(<plist><dict><key>id</key><string>)" + std::to_string(model->id()) +
                            R"(</string><key>Speed</key><dict><key>value</key><string>3</string></dict>
        <key>Pace</key><dict><key>value</key><string>7</string></dict></dict></plist>)";
    const auto document = engine::PropertyList::parseDocument(xml);
    ASSERT_NE(document, nullptr);
    model->loadAttributes(document->root());
    // Only the Pace entry is read; the stale Speed entry is ignored.
    EXPECT_FLOAT_EQ(speed->value(), 7.0f);
    EXPECT_NE(model->attributesDictionary()->dictionaryForKey("Pace"), nullptr);
    // Writing also uses only the new name.
    EXPECT_EQ(model->attributesDictionary()->dictionaryForKey("Speed"), nullptr);
}

TEST_F(SharedNamesTest, CurvesAreHeldOnlyWhenThereAreAny)
{
    QZCurves curves;
    EXPECT_TRUE(curves.empty());
    EXPECT_TRUE(curves.find(1) == curves.end());
    EXPECT_TRUE(curves.map().empty());
    // Indexing a missing curve id makes its entry, which is then given a default curve.
    curves[2].reset(QZAnimationCurve::createDefault());
    EXPECT_FALSE(curves.empty());
    EXPECT_TRUE(curves.find(2) != curves.end());
    curves = QZCurveMap();
    EXPECT_TRUE(curves.empty());
    EXPECT_TRUE(curves.find(2) == curves.end());
}

} // namespace
