/*
 * A scene node: the inherited input is renamed Load and a UI output is added; makeSameClass keeps
 * the class on duplicate.
 */
#include "model/framework/QZNodeScene.h"

#include "model/framework/QZPAttributeAction.h"

QZNodeScene::QZNodeScene(const std::string& name) : QZNode("QZNodeScene", name)
{
    inputAttribute()->setName("Load");
    m_uiOutput = addAttributeOf<QZPAttributeAction>("UI", kQZPAttributeAction, 0, nullptr, kQZPLinkOutput);
}

QZNode* QZNodeScene::makeSameClass() const { return new QZNodeScene("QZNodeScene"); }
