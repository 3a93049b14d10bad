#pragma once
// The lock button: a navigating button that stays locked until it is paid
// for (coins or an in-app purchase) or an unlocker opens it. Its state lives
// in the global lock states under the model's name, so an unlock outlives
// the screen and, through the progress store, the run. It shows the model's
// locked images while locked. With "Auto Lock" it locks again after each use.

#include "screens/QZPObjectButton.h"
#include "screens/buttons/LockFlag.h"

#include <optional>
#include <string>

class QZModelObjectLockButton;

class QZPObjectButtonLock : public QZPObjectButton {
public:
    static QZPObjectButtonLock* create();
    ~QZPObjectButtonLock() override;

    void setModel(QZModelObjectButton* model) override;
    void update(float dt) override;

    void refreshLockState();
    void refreshLook();
    // The unlock was paid for (product id, or "non IAP purchase" for coins).
    void unlocked(const std::string& productId);

    bool isLocked() const { return m_locked; }

protected:
    void onActivate() override;

private:
    QZPObjectButtonLock();
    QZModelObjectLockButton* lockModel() const;
    void purchaseFinished(const std::string& productId) { unlocked(productId); }

    std::optional<LockFlag> m_lockFlag;
    bool m_locked = true; // the last value seen
};
