/*
 * Checks the model store's class registry and its remembered casts. The first test builds one
 * model per registered name, then checks the class name it reports and, by name prefix, the base
 * it derives from. The second test builds every class three times and compares
 * QZStoreAccess::modelCast with dynamic_cast for four target types, including null input.
 */
#include "CatalogueFixture.h"

#include "model/catalogue/QZModelComponent.h"
#include "model/catalogue/QZModelObject.h"
#include "model/catalogue/QZModelScreen.h"
#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZModelLinks.h"

#include <string>
#include <vector>

namespace {

using RegistryTest = CatalogueTest;

TEST_F(RegistryTest, EveryNameBuildsItsOwnClass)
{
    // The test expects exactly 68 registered names, so adding or removing a class means changing
    // this number.
    ASSERT_EQ(store()->registeredClassCount(), 68u);
    for (const std::string& name : store()->registeredClassNames()) {
        QZModel* model = store()->createModel(name);
        ASSERT_NE(model, nullptr) << name;
        // QZModelObjectAsset is registered but builds a plain QZModelObject, so it reports that
        // name.
        const std::string expected = name == "QZModelObjectAsset" ? "QZModelObject" : name;
        EXPECT_EQ(model->className(), expected);
        // rfind from position 0 can only match at the start, so this is a prefix test.
        if (name.rfind("QZModelComponent", 0) == 0) {
            EXPECT_NE(dynamic_cast<QZModelComponent*>(model), nullptr) << name;
        }
        if (name.rfind("QZModelObject", 0) == 0) {
            EXPECT_NE(dynamic_cast<QZModelObject*>(model), nullptr) << name;
        }
    }
    // No model carries the name QZModelObjectAsset. The two QZModelObjects are the one built for
    // its own name and the one built for QZModelObjectAsset.
    EXPECT_TRUE(store()->modelsOfClass("QZModelObjectAsset").empty());
    EXPECT_EQ(store()->modelsOfClass("QZModelObject").size(), 2u);
}

// The remembered casts answer as dynamic_cast does, for casts to a base, to
// an interface beside the model base and to unrelated classes, with the
// models of every class taking turns (more classes than are remembered).
TEST_F(RegistryTest, RememberedCastsAnswerAsDynamicCast)
{
    std::vector<QZModel*> models;
    for (int round = 0; round < 3; ++round)
        for (const std::string& name : store()->registeredClassNames()) models.push_back(store()->createModel(name));
    for (QZModel* model : models) {
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(QZStoreAccess::modelCast<QZModelObject>(model), dynamic_cast<QZModelObject*>(model))
            << model->className();
        EXPECT_EQ(QZStoreAccess::modelCast<QZModelComponent>(model), dynamic_cast<QZModelComponent*>(model))
            << model->className();
        EXPECT_EQ(QZStoreAccess::modelCast<QZScreenModelLink>(model), dynamic_cast<QZScreenModelLink*>(model))
            << model->className();
        EXPECT_EQ(QZStoreAccess::modelCast<QZModelScreen>(model), dynamic_cast<QZModelScreen*>(model))
            << model->className();
    }
    // A null model casts to null without reaching the cache.
    EXPECT_EQ(QZStoreAccess::modelCast<QZModelObject>(nullptr), nullptr);
}

} // namespace
