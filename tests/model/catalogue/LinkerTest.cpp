/*
 * Tests linkers. A new linker has its default torque and speed and is not usable. A missing end is
 * neither written nor read back. An end naming a non-object is dropped with a log line, zero or
 * negative ids leave ends unchanged, and a self link is kept but not usable. A duplicate keeps the
 * ends and loaded values under a new id.
 */
#include "CatalogueFixture.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/QZModelLinker.h"
#include "model/catalogue/QZModelObject.h"
#include "tests/support/LogCapture.h"

using engine::CCDictionary;
using engine::CCString;

namespace {

using LinkerTest = CatalogueTest;

TEST_F(LinkerTest, NewLinkerDefaults)
{
    auto* linker = create<QZModelLinker>("QZModelLinker");
    ASSERT_NE(linker, nullptr);
    EXPECT_EQ(linker->torque(), 200);
    EXPECT_EQ(linker->speed(), 0);
    EXPECT_FALSE(linker->buttonActivated());
    // With neither end set, hasUsableEnds is false.
    EXPECT_FALSE(linker->hasUsableEnds());
}

TEST_F(LinkerTest, MissingEndIsNotWrittenAndStaysNone)
{
    auto* a = create<QZModelObject>("QZModelObject");
    auto* linker = create<QZModelLinker>("QZModelLinker");
    linker->setObjectA(a);
    // Only the end that is set is written; objectA holds a's id, and "objectB" is absent.
    CCDictionary* written = linker->connectionsDictionary();
    EXPECT_EQ(written->valueForKey("objectA")->intValue(), static_cast<int>(a->id()));
    EXPECT_EQ(written->objectForKey("objectB"), nullptr);

    // Reading the written dictionary into a fresh linker gives back a and no second end.
    auto* reader = create<QZModelLinker>("QZModelLinker");
    reader->loadConnections(written);
    EXPECT_EQ(reader->objectA(), a);
    EXPECT_EQ(reader->objectB(), nullptr);
}

TEST_F(LinkerTest, EndsAreCheckedForClass)
{
    auto* a = create<QZModelObject>("QZModelObject");
    auto* sound = store()->createModel("QZModelSound");
    CCDictionary* connections = CCDictionary::create();
    connections->setObject(CCString::createWithFormat("%u", a->id()), "objectA");
    // objectB names a sound, not a QZModelObject, so that end is rejected and a log line naming
    // the class is written.
    connections->setObject(CCString::createWithFormat("%u", sound->id()), "objectB");
    auto* linker = create<QZModelLinker>("QZModelLinker");
    testing_support::LogCapture log;
    linker->loadConnections(connections);
    EXPECT_EQ(linker->objectA(), a);
    EXPECT_EQ(linker->objectB(), nullptr);
    EXPECT_TRUE(log.contains("QZModelLinker"));
    EXPECT_FALSE(linker->hasUsableEnds());
}

TEST_F(LinkerTest, ZeroOrNegativeIdsKeepTheEnds)
{
    auto* a = create<QZModelObject>("QZModelObject");
    auto* linker = create<QZModelLinker>("QZModelLinker");
    linker->setObjectA(a);
    CCDictionary* connections = CCDictionary::create();
    connections->setObject(CCString::create("0"), "objectA");
    connections->setObject(CCString::create("-4"), "objectB");
    // "0" and "-4" leave the ends untouched: A stays a, B stays null.
    linker->loadConnections(connections);
    EXPECT_EQ(linker->objectA(), a);
    EXPECT_EQ(linker->objectB(), nullptr);
}

TEST_F(LinkerTest, SelfLinkerIsNotUsable)
{
    auto* a = create<QZModelObject>("QZModelObject");
    CCDictionary* connections = CCDictionary::create();
    connections->setObject(CCString::createWithFormat("%u", a->id()), "objectA");
    // Both ends name the same object; the load keeps them but logs "to itself".
    connections->setObject(CCString::createWithFormat("%u", a->id()), "objectB");
    auto* linker = create<QZModelLinker>("QZModelLinker");
    testing_support::LogCapture log;
    linker->loadConnections(connections);
    EXPECT_EQ(linker->objectA(), a);
    EXPECT_EQ(linker->objectB(), a); // kept, so the file is written back as it was
    EXPECT_FALSE(linker->hasUsableEnds());
    EXPECT_TRUE(log.contains("to itself"));
}

TEST_F(LinkerTest, DuplicateKeepsEndsAndValues)
{
    auto* a = create<QZModelObject>("QZModelObject");
    auto* b = create<QZModelObject>("QZModelObject");
    auto* linker = create<QZModelLinker>("QZModelLinker");
    linker->setObjectA(a);
    linker->setObjectB(b);
    CCDictionary* values = linker->attributesDictionary();
    CCDictionary* speed = CCDictionary::create();
    speed->setObject(CCString::create("2.5"), "value");
    values->setObject(speed, "Speed");
    // Speed is loaded from the string "2.5" under the "Speed" attribute's "value" key.
    linker->loadAttributes(values);
    EXPECT_EQ(linker->speed(), 2.5f);
    auto* copy = dynamic_cast<QZModelLinker*>(linker->duplicate());
    ASSERT_NE(copy, nullptr);
    // The copy gets a new id but links the same a and b, keeps speed 2.5, and is usable.
    EXPECT_NE(copy->id(), linker->id());
    EXPECT_EQ(copy->objectA(), a);
    EXPECT_EQ(copy->objectB(), b);
    EXPECT_EQ(copy->speed(), 2.5f);
    EXPECT_TRUE(copy->hasUsableEnds());
}

} // namespace
