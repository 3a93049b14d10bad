#pragma once
// Behaviour components on asset objects in a real Box2D world: obstacle
// assets with component models, the placed objects made from them, the
// controls that send input actions, and setters for the model attributes.

#include "engine/scene/CCNode.h"
#include "model/catalogue/QZModelAnimation.h"
#include "model/catalogue/QZModelComponent.h"
#include "model/catalogue/QZModelObjectImage.h"
#include "model/catalogue/QZModelSound.h"
#include "model/framework/QZPAttributeAnimation.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributePoint.h"
#include "model/framework/QZPAttributeShape.h"
#include "model/framework/QZPAttributeSound.h"
#include "model/framework/QZPAttributeString.h"
#include "objects/components/QZComponent.h"
#include "tests/objects/support/FakeSoundBackend.h"
#include "objects/physics/QZPBodyUserData.h"
#include "tests/objects/support/ObjectFixture.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <string>
#include <vector>

class ComponentFixture : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        hub = new QZPInputController(); // the shared hub, as a game field's
        QZPGameplaySettings::instance()->setVelocityScale(1); // no drag
    }
    void TearDown() override
    {
        hub->release();
        ObjectFixture::TearDown();
    }

    // An obstacle asset with this outline (pixels).
    QZModelAssetObstacle* asset(const std::vector<engine::CCPoint>& outline)
    {
        auto* obstacle = create<QZModelAssetObstacle>("QZModelAssetObstacle");
        for (const engine::CCPoint& p : outline) obstacle->collisionShape()->addPoint(p);
        return obstacle;
    }

    // A component model of that class, appended to the asset's components.
    template <class T = QZModelComponent> T* addComponent(QZModelAssetObstacle* owner, const char* className)
    {
        auto* component = create<T>(className);
        owner->addChild(component);
        return component;
    }

    // The object of a placed unit of the asset; with a dynamic body when asked.
    engine::RefPtr<TestAssetObject> place(QZModelAssetObstacle* obstacle, bool withBody = true)
    {
        auto* placed = create<QZModelObjectAssetUnit>("QZModelObjectAssetUnit");
        placed->setAsset(obstacle);
        engine::RefPtr<TestAssetObject> object(TestAssetObject::create(placed));
        object->setTypeFlags(kObjectTypeUnit);
        object->setCollidesWithCharacter(true);
        if (withBody) object->createAssetBody(*world, true, b2_dynamicBody);
        return object;
    }

    // A control node whose model is of that class and name.
    engine::RefPtr<engine::CCNode> control(const char* className, const std::string& name)
    {
        QZModel* model = store()->createModel(className);
        model->attributeNamed<QZPAttributeString>("Name")->setValue(name);
        engine::RefPtr<engine::CCNode> node(engine::CCNode::create());
        node->setUserObject(model);
        return node;
    }

    // An animation model with one image part (frames: duration times 30).
    QZModelAnimation* animation(float duration = 1)
    {
        auto* model = create<QZModelAnimation>("QZModelAnimation");
        model->setDuration(duration);
        model->addChild(store()->createModel("QZModelObjectImage"));
        return model;
    }

    QZModelPolygon* shape(QZModel* model, const char* name, const std::vector<engine::CCPoint>& outline)
    {
        auto* polygon = dynamic_cast<QZModelPolygon*>(model->attributeNamed<QZPAttributeShape>(name)->shape());
        for (const engine::CCPoint& p : outline) polygon->addPoint(p);
        return polygon;
    }

    static void setFloat(QZModel* m, const char* name, float v) { m->attributeNamed<QZPAttributeFloat>(name)->setValue(v); }
    static void setPoint(QZModel* m, const char* name, const engine::CCPoint& v)
    {
        auto* point = m->attributeNamed<QZPAttributePoint>(name);
        point->setValue(v);
        point->setXEmpty(false);
        point->setYEmpty(false);
    }
    static void setEnum(QZModel* m, const char* name, const std::string& v) { m->attributeNamed<QZPAttributeEnum>(name)->setValue(v); }
    static void setBool(QZModel* m, const char* name, bool v) { m->attributeNamed<QZPAttributeBoolean>(name)->setValue(v); }
    static void setAnimation(QZModel* m, const char* name, QZModel* v) { m->attributeNamed<QZPAttributeAnimation>(name)->setAnimation(v); }
    static void setSound(QZModel* m, const char* name, QZModel* v) { m->attributeNamed<QZPAttributeSound>(name)->setValue(v); }

    // The first component of that type.
    template <class T> static T* component(const QZPObject& object)
    {
        for (QZComponent* c : object.components())
            if (auto* found = dynamic_cast<T*>(c)) return found;
        return nullptr;
    }

    static int fixtureCount(const b2Body* body)
    {
        int count = 0;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++count;
        return count;
    }
    static b2Vec2 velocity(const QZPObject& object) { return object.body()->GetLinearVelocity(); }

    FakeSoundBackend sounds;
    QZPInputController* hub = nullptr;
};
