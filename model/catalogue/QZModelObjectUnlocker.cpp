/*
 * Describes an object that unlocks a character or lock buttons. Unlock Type picks the kind, and
 * Object holds a character or lock-button name, or one of two special button values. Each refresh
 * method rebuilds Object's choices only when its type is selected and auto refresh is on.
 * loadConnections calls both, so only the matching list is filled. The apply methods act on the
 * current player services, unlocking characters by index or clearing lock states by name.
 */
#include "model/catalogue/QZModelObjectUnlocker.h"

#include "engine/base/CLocale.h"
#include "model/catalogue/QZModelObjectLockButton.h"
#include "model/catalogue/QZPlayerServices.h"
#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributePoint.h"
#include "model/framework/QZPAttributeString.h"

#include <set>

QZModelObjectUnlocker::QZModelObjectUnlocker() : QZModelObject("QZModelObjectUnlocker", "Untitled")
{
    nameAttribute()->setValue("Unlock");
    // The object is shown at a fixed 60 x 60 size without rotation, scale or opacity.
    disableRotationScaleAndOpacity();
    addAttribute("Properties", kQZPAttributeGroup);
    m_unlockType = addAttributeOf<QZPAttributeEnum>("Unlock Type", kQZPAttributeEnum);
    m_unlockType->addItem("Unlock Character", "kCharacterUnlock");
    m_unlockType->addItem("Unlock Button", "kButtonUnlock");
    m_object = addAttributeOf<QZPAttributeEnum>("Object", kQZPAttributeEnum);
}

void QZModelObjectUnlocker::loadConnections(engine::PropertyListView dictionary)
{
    QZModelObject::loadConnections(dictionary);
    refreshCharacterChoices();
    refreshButtonChoices();
}

QZModel* QZModelObjectUnlocker::duplicate()
{
    return QZStoreAccess::registeredCopy(new QZModelObjectUnlocker(), this);
}

std::string QZModelObjectUnlocker::unlockType() const { return m_unlockType->value(); }
std::string QZModelObjectUnlocker::object() const { return m_object->value(); }

void QZModelObjectUnlocker::applyCharacterUnlock() const
{
    // Nothing happens for the other unlock type or an empty Object.
    if (m_unlockType->valueRef() != "kCharacterUnlock" || m_object->valueRef().empty()) return;
    QZPlayerServices* services = QZPlayerServices::current();
    int index = 0;
    // The index counts every character asset in controller order, excluded or not, so the unlocked
    // index is its place in the full list. For example, a match as the third asset unlocks index
    // 2. Every asset with that name is unlocked.
    for (QZModel* character : QZModelController::sharedInstance()->modelsOfClass("QZModelAssetCharacter")) {
        if (character->name() == m_object->valueRef() && services) services->unlockCharacter(index);
        ++index;
    }
    // Progress is saved whenever services exist, even if no character matched.
    if (services) services->saveProgress();
}

void QZModelObjectUnlocker::applyButtonUnlock() const
{
    if (m_unlockType->valueRef() != "kButtonUnlock" || m_object->valueRef().empty()) return;
    QZPlayerServices* services = QZPlayerServices::current();
    if (!services) return;
    const std::string& object = m_object->valueRef();
    if (object != "kUnlockNext" && object != "kUnlockCurrent") {
        // A plain name clears that name's lock state directly, whether or not a lock button with
        // that name exists.
        services->lockStateRef(object) = false;
        return;
    }
    int section = services->destinationSectionId();
    // The section key is the decimal section id. For example, with destination section 7 and
    // "kUnlockNext" resolving to 8, every lock button targeting scene "8" is unlocked.
    if (object == "kUnlockNext") section = services->nextSectionId(section);
    const std::string sceneKey = engine::formatC("%d", section);
    for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelObjectLockButton")) {
        auto* lock = dynamic_cast<QZModelObjectLockButton*>(model);
        if (lock && lock->destination() == "kSceneDestination" && lock->scene() == sceneKey) {
            services->lockStateRef(lock->name()) = false;
        }
    }
}

void QZModelObjectUnlocker::refreshCharacterChoices()
{
    if (!QZModelController::isAutoRefreshOn() || m_unlockType->valueRef() != "kCharacterUnlock") return;
    const std::string saved = m_object->value();
    // The choice is saved and cleared before rebuilding, then restored, so the selection survives
    // the new items.
    m_object->setValue(std::string());
    std::set<std::string> offered;
    for (QZModel* character : QZModelController::sharedInstance()->modelsOfClass("QZModelAssetCharacter")) {
        // Excluded characters are skipped, and the set drops repeated names so each name is
        // offered once.
        if (character->isExcluded() || !offered.insert(character->name()).second) continue;
        m_object->addItem(character->name(), character->name());
    }
    m_object->setValue(saved);
}

void QZModelObjectUnlocker::refreshButtonChoices()
{
    if (!QZModelController::isAutoRefreshOn() || m_unlockType->valueRef() != "kButtonUnlock") return;
    const std::string saved = m_object->value();
    m_object->setValue(std::string());
    // The two special entries always come first; applyButtonUnlock resolves them to sections.
    m_object->addItem("Unlock Next Scene Button", "kUnlockNext");
    m_object->addItem("Unlock Current Scene Button", "kUnlockCurrent");
    std::set<std::string> offered;
    for (QZModel* lock : QZModelController::sharedInstance()->modelsOfClass("QZModelObjectLockButton")) {
        if (lock->isExcluded() || !offered.insert(lock->name()).second) continue;
        m_object->addItem(lock->name(), lock->name());
    }
    m_object->setValue(saved);
}

void QZModelObjectUnlocker::refreshAllButtonChoices()
{
    if (!QZModelController::isAutoRefreshOn()) return;
    // Rebuilds the button list on every unlocker; each one still skips itself unless it is of the
    // button type.
    for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelObjectUnlocker")) {
        if (auto* unlocker = dynamic_cast<QZModelObjectUnlocker*>(model)) unlocker->refreshButtonChoices();
    }
}

void QZModelObjectUnlocker::refreshAllCharacterChoices()
{
    if (!QZModelController::isAutoRefreshOn()) return;
    for (QZModel* model : QZModelController::sharedInstance()->modelsOfClass("QZModelObjectUnlocker")) {
        if (auto* unlocker = dynamic_cast<QZModelObjectUnlocker*>(model)) unlocker->refreshCharacterChoices();
    }
}
