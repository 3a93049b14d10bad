// The object factory: the runtime object for a placed model by its exact
// class name. Instances forward to their referenced model (a loop of
// instances makes nothing); a placed character becomes the selected one.
// An object whose asset is being made already (the asset's animations hold
// an object of it, directly or further down) is not made; the current field
// hears of it once per asset.
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "model/catalogue/QZModelAsset.h"
#include "model/catalogue/QZModelObjectAssetCharacter.h"
#include "model/catalogue/QZModelObjectAssetPowerup.h"
#include "model/catalogue/QZModelObjectInstance.h"
#include "model/framework/QZModelController.h"
#include "objects/QZPFieldServices.h"
#include "objects/QZPObjectAsset.h"
#include "objects/gameplay/QZPCharacterHandle.h"
#include "objects/gameplay/QZPInputController.h"
#include "services/QZPSettingsController.h"

#include <map>
#include <set>

namespace {

std::map<std::string, QZPObjectAsset::Maker>& kinds()
{
    static std::map<std::string, QZPObjectAsset::Maker> table;
    return table;
}

QZPObjectAsset* make(const std::string& className, QZModelObjectAsset* model, bool ownsModel)
{
    auto it = kinds().find(className);
    if (it == kinds().end() || !it->second || !model) return nullptr;
    return it->second(model, ownsModel);
}

// Marks a model as being expanded for as long as it lives, to stop at the
// first repeat; a null model is never a repeat.
class InProgress {
public:
    InProgress(std::set<const QZModel*>& open, const QZModel* model)
        : m_open(open), m_model(model), m_first(!model || open.insert(model).second)
    {
    }
    ~InProgress()
    {
        if (m_model && m_first) m_open.erase(m_model);
    }
    InProgress(const InProgress&) = delete;
    InProgress& operator=(const InProgress&) = delete;
    bool isRepeat() const { return !m_first; }

private:
    std::set<const QZModel*>& m_open;
    const QZModel* m_model;
    bool m_first;
};

// Instances being expanded right now.
std::set<const QZModel*>& instancesInProgress()
{
    static std::set<const QZModel*> open;
    return open;
}

// Assets whose objects are being made right now (with their animations).
std::set<const QZModel*>& assetsInProgress()
{
    static std::set<const QZModel*> open;
    return open;
}

QZPObjectAsset* makeInstance(QZModelObjectInstance* instance)
{
    QZPObjectAsset* object = nullptr;
    {
        const InProgress expanding(instancesInProgress(), instance);
        if (expanding.isRepeat()) {
            debugLog("[QZPObjectAsset] - instance %u refers to itself through its references: nothing made",
                     instance->id());
            return nullptr;
        }
        object = QZPObjectAsset::createObjectForModel(instance->reference());
    }
    if (!object) return nullptr;
    const engine::CCPoint scale = instance->scaleAt(0, 0);
    object->setPosition(instance->positionAt(0, 0));
    object->setRotation(instance->rotationAt(0, 0));
    object->setScaleX(scale.x);
    object->setScaleY(scale.y);
    object->updateObjectRect();
    return object;
}

QZPObjectAsset* makeCharacter(QZModelObjectAssetCharacter* placed)
{
    const int selected = QZPSettingsController::shared()->selectedCharacter();
    const std::vector<QZModel*> assets = QZModelController::sharedInstance()->modelsOfClass("QZModelAssetCharacter");
    const engine::CCPoint scale = placed->scaleAt(0, 0);
    QZPObjectAsset* character = nullptr;
    if (selected >= 0 && static_cast<size_t>(selected) < assets.size()) {
        auto* asset = dynamic_cast<QZModelAsset*>(assets[static_cast<size_t>(selected)]);
        if (!asset || !asset->hasValidShape(scale.x, scale.y)) return nullptr;
        // A placed model made for the selected character; the character owns it.
        auto* model = new QZModelObjectAssetCharacter();
        model->setPosition(placed->positionAt(0, 0));
        model->setRotation(placed->rotationAt(0, 0));
        model->setScale(scale);
        model->setZDepth(placed->zDepth());
        model->setOpacity(placed->opacityAt(0, 0));
        model->setAsset(asset);
        character = make("QZModelObjectAssetCharacter", model, true);
        model->release();
    } else {
        if (!placed->hasValidShape()) return nullptr;
        character = make("QZModelObjectAssetCharacter", placed, false);
    }
    if (!character) return nullptr;
    if (auto* handle = dynamic_cast<QZPCharacterHandle*>(character)) {
        if (QZPInputController* hub = QZPInputController::shared()) hub->addCharacter(handle);
    }
    debugLog("character created");
    return character;
}

} // namespace

void QZPObjectAsset::registerKind(const std::string& className, Maker maker)
{
    kinds()[className] = std::move(maker);
}

void QZPObjectAsset::unregisterKind(const std::string& className)
{
    kinds().erase(className);
}

QZPObjectAsset* QZPObjectAsset::createObjectForModel(QZModel* model)
{
    if (!model) return nullptr;
    const std::string& name = model->classNameRef();
    if (name == "QZModelObjectInstance") {
        auto* instance = dynamic_cast<QZModelObjectInstance*>(model);
        return instance ? makeInstance(instance) : nullptr;
    }
    auto* placed = dynamic_cast<QZModelObjectAsset*>(model);
    if (!placed) return nullptr;
    const InProgress making(assetsInProgress(), placed->asset());
    if (making.isRepeat()) {
        QZPFieldServices* field = QZPFieldServices::current();
        if (!field || field->firstRefusalOfAsset(placed->asset()->id()))
            debugLog("[QZPObjectAsset] - object %u holds itself through the animations of its asset %u: nothing made",
                     placed->id(), placed->asset()->id());
        return nullptr;
    }
    if (name == "QZModelObjectAssetUnit") return placed->asset() ? make(name, placed, false) : nullptr;
    if (name == "QZModelObjectAssetCharacter") {
        auto* character = dynamic_cast<QZModelObjectAssetCharacter*>(placed);
        return character ? makeCharacter(character) : nullptr;
    }
    if (name == "QZModelObjectAssetPowerup") {
        auto* powerup = dynamic_cast<QZModelObjectAssetPowerup*>(placed);
        const int chance = powerup ? powerup->appearanceChance() : 100;
        // As the editor documents it: made unless the draw is above the chance.
        if (chance < 100 && engine::Random::next() % 100 > chance) return nullptr;
        return make(name, placed, false);
    }
    static const std::set<std::string> plainKinds = {
        "QZModelObjectAssetLight",    "QZModelObjectAssetLogic",      "QZModelObjectAssetTrail",
        "QZModelObjectAssetFlag",     "QZModelObjectAssetPath",       "QZModelObjectAssetTeleport",
        "QZModelObjectAssetGatekeeper", "QZModelObjectAssetMirror",   "QZModelObjectAssetParticles",
        "QZModelObjectAssetScreenJump"};
    if (plainKinds.count(name)) return make(name, placed, false);
    return nullptr;
}
