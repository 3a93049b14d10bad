/*
 * Keeps an ordered list of child attributes, retaining each on add and releasing each on
 * destruction; update is forwarded to the children, and show and hide run the base call first and
 * then reach every child.
 */
#include "model/framework/QZPAttributeGroup.h"

#include "engine/base/Base.h"

#include <algorithm>

using namespace engine;

QZPAttributeGroup::QZPAttributeGroup(QZModel* model, int option) : QZPAttribute(model, kQZPAttributeGroup, option) {}

QZPAttributeGroup::~QZPAttributeGroup()
{
    for (QZPAttribute* child : m_children) child->release();
}

void QZPAttributeGroup::addChild(QZPAttribute* child)
{
    if (!child) return;
    // Adding the same child twice retains it twice, matched by two releases in the destructor.
    child->retain();
    // Groups gather a few attributes: room for them at once.
    if (m_children.empty()) m_children.reserve(4);
    m_children.push_back(child);
}

void QZPAttributeGroup::update(float dt)
{
    for (QZPAttribute* child : m_children) child->update(dt);
}

void QZPAttributeGroup::loadValues(engine::PropertyListView /*entry*/) {}

void QZPAttributeGroup::copyFrom(const QZPAttribute* source)
{
    QZPAttribute::copyFrom(source);
    const auto* other = dynamic_cast<const QZPAttributeGroup*>(source);
    if (!other) return;
    // Children are paired by index, up to the shorter list; extra children on either side are left
    // alone.
    const size_t n = std::min(m_children.size(), other->m_children.size());
    for (size_t i = 0; i < n; ++i) m_children[i]->copyFrom(other->m_children[i]);
}

void QZPAttributeGroup::show()
{
    QZPAttribute::show();
    for (QZPAttribute* child : m_children) child->show();
}

void QZPAttributeGroup::hide()
{
    QZPAttribute::hide();
    for (QZPAttribute* child : m_children) child->hide();
}
