/*
 * The start node closes its input to links (so link refuses it) and renames it, then adds the Load
 * output that begins the flow.
 */
#include "model/framework/QZNodeUIStart.h"

#include "model/framework/QZPAttributeAction.h"

QZNodeUIStart::QZNodeUIStart(const std::string& name) : QZNodeUI("QZNodeUIStart", name)
{
    inputAttribute()->setName("---");
    inputAttribute()->setLinkEnabled(false);
    m_loadOutput = addAttributeOf<QZPAttributeAction>("Load", kQZPAttributeAction, 0, nullptr, kQZPLinkOutput);
}

QZNode* QZNodeUIStart::makeSameClass() const { return new QZNodeUIStart("QZNodeUIStart"); }
