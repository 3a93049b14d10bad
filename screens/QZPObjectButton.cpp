#include "screens/QZPObjectButton.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/CCSprite.h"
#include "objects/gameplay/QZPInputController.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/catalogue/QZModelObjectButtonPurchase.h"
#include "model/catalogue/QZModelSound.h"
#include "screens/QZPScreen.h"
#include "screens/ButtonImages.h"

#include "screens/NodeChildren.h"

#include <map>
#include <utility>
#include <vector>

namespace {

void playSound(QZModel* model)
{
    if (auto* sound = dynamic_cast<QZModelSound*>(model)) sound->playEffect(false);
}

// Edges are measured on the project's design screen, whatever design size
// the window has been given since.
engine::CCPoint positionOf(const QZModelObjectButton* model, float time, unsigned int state)
{
    return model->stickToEdge() ? model->edgeStickPosition(time, state) : model->positionAt(time, state);
}

} // namespace

QZPObjectButton* QZPObjectButton::create(engine::CCNode* normal, engine::CCNode* selected, engine::CCNode* disabled)
{
    auto* button = new QZPObjectButton();
    button->initWithNormalSprite(normal, selected, disabled, nullptr, nullptr);
    button->autorelease();
    return button;
}

QZPObjectButton::~QZPObjectButton()
{
    // A button on a running screen let go of its holds when it left it; no
    // release is sent from here, where its listener (its screen) may be half
    // destroyed already.
    QZPInputController::unbindButton(this);
}

void QZPObjectButton::bindKeyboardKey()
{
    if (!m_model) return;
    const int key = m_model->keyboardKey();
    // -1 binds nothing; 0 is "no key" and would make an unmapped key press the button.
    if (key == -1 || key == 0) return;
    QZPInputController::bindKey(key, this);
    m_boundKey = key;
}

QZPScreen* QZPObjectButton::parentScreen() const
{
    for (engine::CCNode* node = getParent(); node; node = node->getParent())
        if (auto* screen = dynamic_cast<QZPScreen*>(node)) return screen;
    return nullptr;
}

const QZPScreenHandle* QZPObjectButton::owningScreen() const
{
    return parentScreen();
}

void QZPObjectButton::setTarget(engine::CCObject* target, engine::SEL_MenuHandler selector)
{
    CCMenuItemSprite::setTarget(target, selector);
    m_listener = nullptr;
    m_press = nullptr;
    m_release = nullptr;
}

void QZPObjectButton::setPressReleaseCallbacks(engine::CCObject* listener, Callback press, Callback release)
{
    CCMenuItemSprite::setTarget(listener, nullptr);
    m_listener = listener;
    m_press = press;
    m_release = release;
}

void QZPObjectButton::selected()
{
    CCMenuItemSprite::selected();
    applyStoredState();
    if (!isEnabled()) return;
    m_pressReported = true;
    if (m_listener && m_press) (m_listener->*m_press)(this);
    if (m_model) playSound(m_model->clickSound());
}

void QZPObjectButton::unselected()
{
    CCMenuItemSprite::unselected();
    applyStoredState();
    // A button turned off while held (the runner hit as its move is held)
    // still lets go of what it began, or that would outlast the hold.
    const bool pressReported = std::exchange(m_pressReported, false);
    if (pressReported && m_listener && m_release) (m_listener->*m_release)(this);
    if (isEnabled() && m_model) playSound(m_model->releaseSound());
}

void QZPObjectButton::onExit()
{
    letGo();
    CCMenuItemSprite::onExit();
}

void QZPObjectButton::letGo()
{
    engine::RefPtr<engine::CCObject> keep(this);
    QZPInputController::forgetHeldButton(this);
    if (m_pressReported) unselected();
}

// As the menu finds a button a finger presses: it and all above it visible.
bool QZPObjectButton::isShown() const
{
    for (const engine::CCNode* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

void QZPObjectButton::showStoredState(std::function<bool()> muted)
{
    m_storedState = std::move(muted);
    applyStoredState();
}

// A mute button's selected look means "muted": the menu's press and release
// highlighting must not change it, or a press dragged off the button would
// leave the opposite of the stored setting on show.
void QZPObjectButton::applyStoredState()
{
    if (!m_storedState) return;
    if (m_storedState())
        CCMenuItemSprite::selected();
    else
        CCMenuItemSprite::unselected();
}

void QZPObjectButton::activate()
{
    if (!isEnabled()) return;
    engine::RefPtr<engine::CCObject> keep(this);
    onActivate();
}

void QZPObjectButton::onActivate()
{
    if (m_press || m_release) return; // press-and-hold buttons report only down and up
    engine::RefPtr<engine::CCObject> keep(this); // the target may take the button off its screen
    CCMenuItemSprite::activate();
}

void QZPObjectButton::releaseAndActivate()
{
    engine::RefPtr<engine::CCObject> keep(this);
    unselected();
    activate();
}

void QZPObjectButton::update(float dt)
{
    if (!m_model) return;
    m_animationTime += dt;
    if (m_autohideDelay > 0 && isVisible() && !m_faded && m_animationTime >= m_autohideDelay) {
        NodeChildren::fadeOut(this);
        m_faded = true;
    }
    setRotation(m_model->rotationAt(m_animationTime, m_animationState));
    const engine::CCPoint scale = m_model->scaleAt(m_animationTime, m_animationState);
    setScaleX(scale.x);
    setScaleY(scale.y);
    setPosition(positionOf(m_model, m_animationTime, m_animationState));
    if (!m_faded) {
        const float opacity = engine::clampf(m_model->opacityAt(m_animationTime, m_animationState), 0.0f, 1.0f);
        const auto value = static_cast<unsigned char>(static_cast<int>(opacity * 255.0f) & 0xFF);
        for (engine::CCNode* child : NodeChildren::list(this))
            if (auto* sprite = dynamic_cast<engine::CCSprite*>(child)) sprite->setOpacity(value);
    }
    const bool emulated = m_model->isTouchEmulatedAt(m_animationTime, m_animationState);
    if (emulated && !m_touchEmulated) {
        m_touchEmulated = emulated;
        selected();
    } else if (!emulated && m_touchEmulated) {
        m_touchEmulated = emulated;
        releaseAndActivate();
    }
}

namespace {

QZPButtonMaker plainButton()
{
    return {[](engine::CCNode* normal, engine::CCNode* selected, engine::CCNode* disabled) {
                return QZPObjectButton::create(normal, selected, disabled);
            },
            false};
}

std::map<std::string, QZPButtonMaker>& buttonClasses()
{
    static std::map<std::string, QZPButtonMaker> table = {
        {"QZModelObjectButton", plainButton()},
        {"QZModelObjectButtonControl", plainButton()},
        {"QZModelObjectButtonSoundControl", plainButton()},
    };
    return table;
}

} // namespace

void registerButtonClass(const std::string& modelClass, QZPButtonMaker maker)
{
    if (maker.make)
        buttonClasses()[modelClass] = std::move(maker);
    else
        buttonClasses().erase(modelClass);
}

QZPObjectButton* createButtonForModel(QZModelObjectButton* model, QZPScreen* screen)
{
    if (!model) return nullptr;
    const std::string& cls = model->classNameRef();
    const auto found = buttonClasses().find(cls);
    if (found == buttonClasses().end()) return nullptr;
    const QZPButtonMaker maker = found->second; // a copy: making may register classes

    auto* purchase = cls == "QZModelObjectButtonPurchase" ? dynamic_cast<QZModelObjectButtonPurchase*>(model) : nullptr;
    if (purchase) {
        purchase->countVisit();
        if (!purchase->isDueThisVisit()) return nullptr;
    }

    const ButtonImages images = maker.buildsOwnImages ? ButtonImages{} : buttonImagesFor(model->image(), model->imageSelected());
    QZPObjectButton* button = maker.make(images.normal, images.selected, images.disabled);
    if (!button) return nullptr;
    if (cls == "QZModelObjectButtonPowerup" && screen)
        button->setTarget(screen, menu_selector(QZPScreen::powerupButtonPressed));
    else if (purchase && screen)
        button->setTarget(screen, menu_selector(QZPScreen::purchaseButtonPressed));

    button->setModel(model);
    button->setPosition(positionOf(model, 0, 0));
    button->setRotation(model->rotationAt(0, 0));
    const engine::CCPoint scale = model->scaleAt(0, 0);
    button->setScaleX(scale.x);
    button->setScaleY(scale.y);
    button->setUserObject(model);
    button->bindKeyboardKey();
    button->setAnimationValue(model->autohide());
    return button;
}
