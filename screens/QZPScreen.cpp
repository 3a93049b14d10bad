#include "screens/QZPScreen.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/CCDirector.h"
#include "engine/scene/CCMenu.h"
#include "engine/scene/CCMenuItem.h"
#include "engine/scene/CCScene.h"
#include "model/catalogue/QZModelScreen.h"
#include "screens/HighlightPicker.h"
#include "screens/ScreenModelAccess.h"
#include "screens/QZPObjectButton.h"
#include "screens/ui/QZPObjectEventObserver.h"
#include "screens/ui/QZPObjectImage.h"
#include "screens/ui/QZPObjectLoadingBar.h"
#include "model/catalogue/QZModelObjectButton.h"
#include "model/catalogue/QZModelObject.h"
#include "model/catalogue/QZModelObjectEventObserver.h"
#include "model/catalogue/QZModelObjectImage.h"
#include "model/catalogue/QZModelObjectLoadingBar.h"

#include "engine/audio/SimpleAudioEngine.h"

#include <map>

using engine::CCNode;

namespace {

std::map<std::string, QZPScreen::ObjectBuilder> defaultBuilders()
{
    std::map<std::string, QZPScreen::ObjectBuilder> table;
    table["QZModelObjectImage"] = [](QZModel* model, QZPScreen*) -> CCNode* {
        auto* image = dynamic_cast<QZModelObjectImage*>(model);
        return image ? QZPObjectImage::create(image, 1.0f, true) : nullptr;
    };
    table["QZModelObjectEventObserver"] = [](QZModel* model, QZPScreen*) -> CCNode* {
        auto* observer = dynamic_cast<QZModelObjectEventObserver*>(model);
        return observer ? QZPObjectEventObserver::create(observer) : nullptr;
    };
    table["QZModelObjectLoadingBar"] = [](QZModel* model, QZPScreen*) -> CCNode* {
        auto* bar = dynamic_cast<QZModelObjectLoadingBar*>(model);
        return bar ? QZPObjectLoadingBar::create(bar) : nullptr;
    };
    const QZPScreen::ObjectBuilder button = [](QZModel* model, QZPScreen* screen) -> CCNode* {
        auto* buttonModel = dynamic_cast<QZModelObjectButton*>(model);
        if (!buttonModel) return nullptr;
        QZPObjectButton* item = createButtonForModel(buttonModel, screen);
        if (!item) return nullptr;
        engine::CCMenu* menu = engine::CCMenu::createWithBlockTouch(buttonModel->blockTouch());
        menu->setAnchorPoint(engine::CCPoint(0, 0));
        menu->setPosition(engine::CCPoint(0, 0));
        menu->setTag(QZPScreen::kMenuTag);
        menu->addChild(item);
        screen->rootNode()->addChild(menu, buttonModel->zDepth());
        return item;
    };
    for (const char* name : {"QZModelObjectButton", "QZModelObjectButtonControl", "QZModelObjectButtonSoundControl"})
        table[name] = button;
    return table;
}

std::map<std::string, QZPScreen::ObjectBuilder>& builders()
{
    static std::map<std::string, QZPScreen::ObjectBuilder> table = defaultBuilders();
    return table;
}

} // namespace

void QZPScreen::setObjectBuilder(const std::string& className, ObjectBuilder builder)
{
    builders()[className] = std::move(builder);
}

QZPScreen::QZPScreen()
{
    m_rootNode = new CCNode();
    m_rootNode->init();
}

QZPScreen::~QZPScreen()
{
    // Until it joined the screen the root node is this screen's alone.
    if (!m_rootAdded) CC_SAFE_RELEASE_NULL(m_rootNode);
    CC_SAFE_RELEASE_NULL(m_model);
    m_pendingAction.clear();
    m_objects.clear();
}

QZModel* QZPScreen::screenModelForKey(const std::string& key)
{
    return ScreenModelAccess::screenForKey(key);
}

bool QZPScreen::createObjectsFromModel(const std::string& key)
{
    m_hideCountdown = 0;
    m_reshow = 0;
    engine::assignRetained(m_model, screenModelForKey(key));
    m_clock.setFrames(ScreenModelAccess::framesOf(m_model));

    auto* screenModel = dynamic_cast<QZModelScreen*>(m_model);
    if (!screenModel || screenModel->childCount() == 0) return false;

    addChild(m_rootNode, kRootZOrder);
    m_rootNode->release();
    m_rootAdded = true;

    // A copy: building an object may touch the model's list.
    const std::vector<QZModel*> children = screenModel->screenChildren();
    for (QZModel* child : children) {
        const auto builder = builders().find(child->className());
        if (builder == builders().end() || !builder->second) continue;
        CCNode* node = builder->second(child, this);
        if (!node) continue;
        // Builders that place their node themselves (buttons in their menus) leave it parented.
        if (!node->getParent()) {
            const auto* object = dynamic_cast<QZModelObject*>(child);
            m_rootNode->addChild(node, object ? object->zDepth() : 0);
        }
        m_objects.emplace_back(child, node);
    }
    setAnimationState(ScreenClock::kOpening);
    return true;
}

bool QZPScreen::init()
{
    if (!engine::CCLayer::init()) return false;
    for (QZPObjectButton* button : buttons()) {
        const std::string& cls = button->model()->classNameRef();
        if (cls == "QZModelObjectButtonPowerup" || cls == "QZModelObjectButtonPurchase") continue;
        button->setTarget(this, menu_selector(QZPScreen::buttonPressed));
    }
    return true;
}

std::vector<QZPObjectButton*> QZPScreen::buttons() const
{
    std::vector<QZPObjectButton*> found;
    if (!m_rootNode->getChildren()) return found;
    for (engine::CCObject* child : *m_rootNode->getChildren()) {
        auto* menu = static_cast<CCNode*>(child);
        if (menu->getTag() != kMenuTag || !menu->getChildren()) continue;
        for (engine::CCObject* item : *menu->getChildren()) {
            auto* button = dynamic_cast<QZPObjectButton*>(item);
            if (button && button->model()) found.push_back(button);
        }
    }
    return found;
}

void QZPScreen::bindAction(const std::string& actionKey, engine::CCObject* target, engine::SEL_MenuHandler selector)
{
    for (QZPObjectButton* button : buttons())
        if (button->model()->action() == actionKey) button->setTarget(target, selector);
}

QZPObjectButton* QZPScreen::buttonForAction(const std::string& actionKey) const
{
    for (QZPObjectButton* button : buttons())
        if (button->model()->action() == actionKey) return button;
    return nullptr;
}

void QZPScreen::setButtonsEnabled(bool enabled)
{
    m_buttonsEnabled = enabled;
    for (QZPObjectButton* button : buttons()) button->setEnabled(enabled);
}

void QZPScreen::buttonPressed(engine::CCObject* sender)
{
    auto* button = dynamic_cast<engine::CCNode*>(sender);
    auto* model = button ? dynamic_cast<QZModelObjectButton*>(button->getUserObject()) : nullptr;
    if (!model) return;
    engine::RefPtr<engine::CCObject> keepModel(model);
    runAfterCloseAnimation([this, keepModel] { goToButtonTarget(static_cast<QZModelObjectButton*>(keepModel.get())); });
}

void QZPScreen::update(float dt)
{
    const int next = m_clock.advance(dt);
    if (next >= 0) setAnimationState(next);

    if (m_model) {
        const auto objects = m_objects; // an update may remove objects
        for (const auto& entry : objects) entry.second->update(dt);
    }

    if (m_hideCountdown > 0) {
        m_hideCountdown -= dt;
        return;
    }
    if (m_reshow != 0) {
        m_reshow = 0;
        m_rootNode->setVisible(true);
    }
}

void QZPScreen::setAnimationState(int state)
{
    m_clock.setState(state);
    for (const auto& entry : m_objects) {
        if (auto* image = dynamic_cast<QZPObjectImage*>(entry.second)) image->setAnimationState(state);
        if (auto* button = dynamic_cast<QZPObjectButton*>(entry.second)) {
            button->setAnimationState(static_cast<unsigned int>(state));
            button->update(0);
        }
    }
    rewindAnimations();
}

void QZPScreen::rewindAnimations()
{
    m_clock.rewind();
    for (const auto& entry : m_objects) {
        if (auto* image = dynamic_cast<QZPObjectImage*>(entry.second)) {
            image->restart();
            image->update(0);
        }
        if (auto* button = dynamic_cast<QZPObjectButton*>(entry.second)) button->resetAnimationTime();
    }
}

void QZPScreen::runAfterCloseAnimation(std::function<void()> action)
{
    const float delay = m_clock.closeDelay();
    if (delay <= 0) {
        // Keep this screen alive while the action may close or replace it.
        engine::RefPtr<engine::CCObject> keep(this);
        if (action) action();
        return;
    }
    m_pendingAction.set(std::move(action));
    scheduleOnce(schedule_selector(QZPScreen::afterCloseAnimation), delay);
    setAnimationState(ScreenClock::kClosing);
}

void QZPScreen::afterCloseAnimation(float)
{
    engine::RefPtr<engine::CCObject> keep(this);
    m_pendingAction.run();
}

void QZPScreen::stopBackgroundMusic()
{
    engine::SimpleAudioEngine::sharedEngine()->stopBackgroundMusic();
}

void QZPScreen::playBackgroundMusic()
{
}

std::vector<CCNode*> QZPScreen::menuItems() const
{
    std::vector<CCNode*> items;
    for (const auto& entry : m_objects)
        if (dynamic_cast<engine::CCMenuItem*>(entry.second)) items.push_back(entry.second);
    return items;
}

void QZPScreen::pressHighlightedButton()
{
    debugLog("press hilight button");
    for (CCNode* node : menuItems()) {
        auto* item = static_cast<engine::CCMenuItem*>(node);
        if (!item->isSelected()) continue;
        debugLog("button activated");
        engine::RefPtr<engine::CCObject> keep(this);
        item->activate();
        return;
    }
}

void QZPScreen::highlightButton(int direction)
{
    debugLog("hlight button: %d", direction);
    const std::vector<CCNode*> items = menuItems();
    std::vector<HighlightPicker::Item> positions;
    for (CCNode* node : items)
        positions.push_back({node->getPositionX(), node->getPositionY(),
                             static_cast<engine::CCMenuItem*>(node)->isSelected()});
    for (const HighlightPicker::Change& change : HighlightPicker::move(positions, direction)) {
        auto* item = static_cast<engine::CCMenuItem*>(items[static_cast<std::size_t>(change.index)]);
        if (change.select)
            item->selected();
        else
            item->unselected();
    }
}

void QZPScreen::hilightDefaultButton()
{
    debugLog("QZPScreenUi -  hilightDefaultButton");
    std::vector<float> depths;
    std::vector<engine::CCMenuItem*> items;
    for (const auto& entry : m_objects) {
        auto* item = dynamic_cast<engine::CCMenuItem*>(entry.second);
        if (!item) continue;
        items.push_back(item);
        // The button's menu carries the model's z depth.
        CCNode* menu = item->getParent();
        depths.push_back(menu ? static_cast<float>(menu->getZOrder()) : 0.0f);
    }
    const int index = HighlightPicker::defaultItem(depths);
    if (index >= 0) items[static_cast<std::size_t>(index)]->selected();
}

void QZPScreen::setContentVisible(bool visible)
{
    m_rootNode->setVisible(visible);
}

void QZPScreen::hideObjects()
{
    if (!m_rootNode->getChildren()) return;
    for (engine::CCObject* child : *m_rootNode->getChildren()) static_cast<CCNode*>(child)->setVisible(false);
}

void QZPScreen::removeFromParentAndCleanup(bool cleanup)
{
    hideObjects();
    engine::CCLayer::removeFromParentAndCleanup(cleanup);
}

void QZPScreen::removeObjectForModel(QZModel* model)
{
    if (!model) return;
    for (auto it = m_objects.begin(); it != m_objects.end(); ++it) {
        if (it->first->id() != model->id()) continue;
        engine::RefPtr<CCNode> node(it->second);
        m_objects.erase(it);
        node->removeFromParent();
        return;
    }
}

void QZPScreen::replaceScene(engine::CCScene* scene)
{
    if (!scene) return;
    unscheduleAllSelectors();
    hideObjects();
    engine::CCDirector::sharedDirector()->replaceScene(scene);
}

QZPScreen* QZPScreen::runningScreen()
{
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (!scene || !scene->getChildren() || scene->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<QZPScreen*>(scene->getChildren()->objectAtIndex(0));
}

QZPScreen* QZPScreen::topScreen()
{
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (!scene || !scene->getChildren()) return nullptr;
    QZPScreen* found = nullptr;
    for (engine::CCObject* child : *scene->getChildren()) {
        if ((found = dynamic_cast<QZPScreen*>(child))) break;
    }
    while (found && found->getChildren()) {
        QZPScreen* deeper = nullptr;
        for (engine::CCObject* child : *found->getChildren()) {
            if ((deeper = dynamic_cast<QZPScreen*>(child))) break;
        }
        if (!deeper) break;
        found = deeper;
    }
    return found;
}
