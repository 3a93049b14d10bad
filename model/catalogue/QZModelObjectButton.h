#pragma once

#include "model/catalogue/QZModelObjectImage.h"
#include "model/framework/QZModelLinks.h"

#include <string>
#include <utility>
#include <vector>

class QZNode;
class QZNodeUI;
class QZPAttributeBoolean;
class QZPAttributeEnum;
class QZPAttributeFloat;
class QZPAttributeKey;
class QZPAttributeSound;
class QZPAttributeSprite;

// An on-screen button: two images, an action key, where a back-to button
// leads, press and release sounds, a keyboard key and touch blocking.
class QZModelObjectButton : public QZModelObjectImage, public QZNavigationButtonLink {
public:
    // A screen key and a scene node that leads to it (or none).
    using BackToEntry = std::pair<std::string, QZNode*>;

    explicit QZModelObjectButton(const std::string& className = "QZModelObjectButton",
                                 const std::string& name = "Navigation Button");

    void copyAttributes(QZModel* source) override;
    // QZNavigationButtonLink
    bool isNavigationButton() const override;

    std::string action() const;
    QZModel* imageSelected() const;
    QZModel* clickSound() const;
    QZModel* releaseSound() const;
    bool blockTouch() const;
    int keyboardKey() const;
    bool isTouchEmulatedAt(float time, unsigned int state) const;
    // The "Back To" key when the screen graph reached it, else empty.
    std::string backToTarget() const;
    // The screen key a back-to press goes to.
    std::string backToDestination() const;
    const std::vector<BackToEntry>& backToScenes() const { return m_backToScenes; }

    // Rebuilds the "Back To" choices from the screen graph leading into the
    // UI node (while the store refreshes automatically).
    void refreshBackToChoices(QZNodeUI* node);

    QZPAttributeEnum* actionAttribute() const { return m_action; }
    QZPAttributeGroup* actionGroup() const { return m_actionGroup; }

protected:
    QZModelObjectImage* makeSameClass() const override { return new QZModelObjectButton(); }

private:
    void collectSceneChoice(QZNode* scene, std::vector<QZNode*>& visited);
    std::vector<QZNode*> collectUiChoices(QZNode* ui, std::vector<QZNode*>& visited);
    void refreshBackToWorld();
    int entriesFor(const std::string& key) const;

    QZPAttributeSprite* m_imageSelected;
    QZPAttributeGroup* m_actionGroup;
    QZPAttributeEnum* m_action;
    QZPAttributeEnum* m_backTo;
    QZPAttributeEnum* m_backToWorld;
    QZPAttributeSound* m_clickSound;
    QZPAttributeSound* m_releaseSound;
    QZPAttributeBoolean* m_blockTouch;
    QZPAttributeKey* m_keyboardKey;
    QZPAttributeFloat* m_touchEmulation;
    std::vector<BackToEntry> m_backToScenes;
};
