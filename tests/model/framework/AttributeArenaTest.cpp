/*
 * Checks AttributeArena, the allocator behind attributes. An attribute held by a RefPtr keeps its
 * memory after its model is released. Each allocation is aligned to kAlignment and kept apart from
 * the others, even when sizes force new blocks. An attribute can also be made with no model at
 * all.
 */
#include "FrameworkTestSupport.h"
#include "model/framework/AttributeArena.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributeString.h"
#include "model/framework/SharedNames.h"

#include <cstdint>
#include <vector>

using namespace framework_test;

namespace {

class AttributeArenaTest : public FrameworkTest {};

TEST_F(AttributeArenaTest, AnAttributeHeldElsewhereOutlivesItsModel)
{
    // Declared outside the block so it outlives the model created inside it.
    engine::RefPtr<QZPAttributeFloat> kept;
    {
        auto* model = new QZModel("QZModelSound", "short-lived");
        kept = model->addAttributeOf<QZPAttributeFloat>("Speed", kQZPAttributeFloat);
        ASSERT_TRUE(kept);
        kept->setValue(4.0f);
        model->release(); // never registered: this was its one reference
    }
    // The block stays while the attribute lives (the sanitizer build would
    // report a read of freed memory here).
    EXPECT_FLOAT_EQ(kept->value(), 4.0f);
    EXPECT_EQ(kept->nameRef(), "Speed");
}

TEST_F(AttributeArenaTest, ObjectsAreAlignedAndApartAcrossBlocks)
{
    AttributeArena arena(&SharedNames::intern("ArenaTestClass"));
    std::vector<char*> objects;
    // 3000 and 700 are large next to the small sizes, enough to need more than one block.
    for (std::size_t size : {8u, 24u, 100u, 3000u, 16u, 700u}) {
        auto* object = static_cast<char*>(arena.allocate(size));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object) % AttributeArena::kAlignment, 0u);
        // Each object is filled with its own size as a byte, so any overlap shows up as a wrong
        // byte in the check below.
        for (std::size_t i = 0; i < size; ++i) object[i] = static_cast<char>(size);
        objects.push_back(object);
    }
    // Each keeps what was written to it.
    const std::size_t sizes[] = {8u, 24u, 100u, 3000u, 16u, 700u};
    for (std::size_t n = 0; n < objects.size(); ++n)
        for (std::size_t i = 0; i < sizes[n]; ++i) ASSERT_EQ(objects[n][i], static_cast<char>(sizes[n]));
    for (char* object : objects) AttributeArena::free(object);
    // Single allocations outside an arena, and a null pointer, go through the same free.
    void* alone = AttributeArena::allocateAlone(40);
    AttributeArena::free(alone);
    AttributeArena::free(nullptr);
}

TEST_F(AttributeArenaTest, AttributesWithoutAModelStandAlone)
{
    // A null model gives a free-standing attribute whose model() stays null.
    engine::RefPtr<QZPAttribute> attribute(QZPAttribute::createOfKind(nullptr, kQZPAttributeString, 0));
    ASSERT_TRUE(attribute);
    EXPECT_EQ(attribute->model(), nullptr);
    static_cast<QZPAttributeString*>(attribute.get())->setValue("alone");
    EXPECT_EQ(static_cast<QZPAttributeString*>(attribute.get())->value(), "alone");
}

} // namespace
