#include "CatalogueFixture.h"

#include "model/catalogue/QZModelComponent.h"
#include "model/catalogue/QZModelObject.h"

#include <string>

namespace {

using RegistryTest = CatalogueTest;

TEST_F(RegistryTest, EveryNameBuildsItsOwnClass)
{
    ASSERT_EQ(store()->registeredClassCount(), 68u);
    for (const std::string& name : store()->registeredClassNames()) {
        QZModel* model = store()->createModel(name);
        ASSERT_NE(model, nullptr) << name;
        const std::string expected = name == "QZModelObjectAsset" ? "QZModelObject" : name;
        EXPECT_EQ(model->className(), expected);
        if (name.rfind("QZModelComponent", 0) == 0) {
            EXPECT_NE(dynamic_cast<QZModelComponent*>(model), nullptr) << name;
        }
        if (name.rfind("QZModelObject", 0) == 0) {
            EXPECT_NE(dynamic_cast<QZModelObject*>(model), nullptr) << name;
        }
    }
    EXPECT_TRUE(store()->modelsOfClass("QZModelObjectAsset").empty());
    EXPECT_EQ(store()->modelsOfClass("QZModelObject").size(), 2u);
}

} // namespace
