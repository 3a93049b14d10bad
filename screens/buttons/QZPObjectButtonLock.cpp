/*
 * Runs the lock button. Its locked state is read from a LockFlag keyed by the model's name and
 * copied into m_locked, and the images follow that copy. Changes made elsewhere reach it through
 * the lock listener and through polling in update. Purchases arrive through purchaseFinished, and
 * coin payments call unlocked directly.
 */
#include "screens/buttons/QZPObjectButtonLock.h"

#include "screens/buttons/MakeButton.h"
#include "engine/base/RefPtr.h"
#include "engine/base/CLocale.h"

#include <cstdlib>
#include "model/catalogue/QZModelObjectLockButton.h"
#include "screens/ButtonImages.h"
#include "screens/QZPScreenNavigator.h"
#include "screens/buttons/CoinPurse.h"
#include "services/QZPProgressTables.h"
#include "services/QZPSettingsController.h"
#include "services/QZPurchaseBridge.h"

QZPObjectButtonLock* QZPObjectButtonLock::create()
{
    return makeButton(new QZPObjectButtonLock(), nullptr, nullptr, nullptr);
}

QZPObjectButtonLock::QZPObjectButtonLock()
{
    addLockListener(this, [this] { refreshLockState(); });
    refreshLockState();
}

QZPObjectButtonLock::~QZPObjectButtonLock()
{
    // Both registrations are keyed by this button, so removing them here keeps listener and
    // purchase callbacks from reaching a destroyed button.
    removeLockListeners(this);
    QZPurchaseBridge::shared()->clearCallback(this);
}

QZModelObjectLockButton* QZPObjectButtonLock::lockModel() const
{
    return dynamic_cast<QZModelObjectLockButton*>(model());
}

void QZPObjectButtonLock::setModel(QZModelObjectButton* model)
{
    QZPObjectButton::setModel(model);
    refreshLockState();
}

void QZPObjectButtonLock::refreshLockState()
{
    if (QZModelObjectLockButton* lock = lockModel()) {
        m_lockFlag.emplace(lock->name());
        m_locked = m_lockFlag->locked();
    } else {
        m_lockFlag.reset();
        // Without a lock model there is no key to read, so the button counts as locked, and
        // onActivate then does nothing.
        m_locked = true;
    }
    refreshLook();
}

void QZPObjectButtonLock::refreshLook()
{
    QZModelObjectLockButton* lock = lockModel();
    if (!lock) return;
    const ButtonImages images = m_locked ? buttonImagesFor(lock->lockedImage(), lock->lockedImageSelected())
                                         : buttonImagesFor(lock->image(), lock->imageSelected());
    setNormalImage(images.normal);
    setSelectedImage(images.selected);
    setDisabledImage(images.disabled);
}

void QZPObjectButtonLock::update(float dt)
{
    if (m_lockFlag && m_lockFlag->locked() != m_locked) {
        m_locked = m_lockFlag->locked();
        refreshLook();
    }
    QZPObjectButton::update(dt);
}

void QZPObjectButtonLock::onActivate()
{
    QZModelObjectLockButton* lock = lockModel();
    if (!lock) return;
    if (!m_locked) {
        QZPScreenNavigator* navigator = QZPScreenNavigator::shared();
        if (lock->destination() == "kSceneDestination")
            navigator->setDestinationSectionId(static_cast<int>(engine::saturatingUInt(std::atof(lock->scene().c_str()))));
        else if (lock->destination() == "kNextSceneDestination")
            navigator->setDestinationSectionId(navigator->nextSectionId(navigator->destinationSectionId()));
        // With Auto Lock the flag is relocked before the base activation, so the next visit finds
        // it locked.
        if (lock->autoLock() && m_lockFlag) m_lockFlag->setLocked(true);
        QZPObjectButton::onActivate();
        return;
    }
    const std::string method = lock->unlockMethod();
    if (method == "kInAppPurchase") {
        const std::string product = lock->storeIdentifier();
        if (product.empty()) return;
        QZPurchaseBridge::shared()->setCallback(
            this, static_cast<QZPurchaseCallback>(&QZPObjectButtonLock::purchaseFinished));
        QZPurchaseBridge::shared()->purchase(product);
    } else if (method == "kInGameCurrency") {
        // A total below the price leaves the button locked and nothing saved.
        if (!CoinPurse::pay(lock->price())) return;
        unlocked("non IAP purchase");
        QZPSettingsController::shared()->save();
    }
}

void QZPObjectButtonLock::unlocked(const std::string&)
{
    // Holds a reference for the rest of the call, so the button outlives anything that update or
    // activate releases.
    engine::RefPtr<engine::CCObject> keep(this);
    if (m_lockFlag) m_lockFlag->setLocked(false);
    // update(0) copies the cleared flag into m_locked and swaps the images, so m_locked is false
    // before an Auto Follow activation runs.
    update(0);
    if (lockModel() && lockModel()->autoFollow()) activate();
}
