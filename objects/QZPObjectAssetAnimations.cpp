// State and overlay animations of an asset object: the state animation with
// the lowest key plays (the newest among equal keys); overlays play on top.
#include "objects/QZPAnimationHandle.h"
#include "objects/QZPObjectAsset.h"

#include <algorithm>

using engine::CCNode;
using engine::RefPtr;

// Only nodes that are animation handles get started; any other node is just attached and shown as
// it is.
void QZPObjectAsset::startAnimation(CCNode* animation)
{
    if (auto* handle = dynamic_cast<QZPAnimationHandle*>(animation)) handle->start();
}

// Example: with key 2 playing, adding key 3 leaves the new node hidden in the map, while adding
// another key 2 or a key 1 hides the current one and plays the new one, since equal keys take the
// else branch.
void QZPObjectAsset::addStateAnimation(int key, CCNode* animation)
{
    if (!animation) return;
    auto range = m_stateAnimations.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.get() == animation) return;

    // The local reference keeps the node alive while it is detached from a former parent that may
    // hold the only other reference.
    const RefPtr<CCNode> keep(animation);
    if (animation->getParent() != this) {
        animation->removeFromParentAndCleanup(false);
        addChild(animation);
    }
    m_stateAnimations.emplace(key, keep);
    if (!m_current.animation) {
        m_current = {key, animation};
        startAnimation(animation);
    } else if (m_current.key < key) {
        animation->setVisible(false);
    } else {
        m_current.animation->setVisible(false);
        m_current = {key, animation};
        startAnimation(animation);
    }
    // Whichever animation ends up current follows the object's own visibility, so adding to a
    // hidden object shows nothing.
    m_current.animation->setVisible(isVisible());
}

void QZPObjectAsset::removeStateAnimation(int key, CCNode* animation)
{
    auto range = m_stateAnimations.equal_range(key);
    auto found = std::find_if(range.first, range.second, [animation](const auto& e) { return e.second.get() == animation; });
    if (!animation || found == range.second) return;

    // Held across removeChild and erase, so the node still exists for the comparison with the
    // current entry below.
    const RefPtr<CCNode> keep(animation);
    if (animation->getParent() == this) removeChild(animation, true);
    m_stateAnimations.erase(found);
    if (m_current.animation == animation) {
        m_current = StateEntry();
        // Only the keys 1 to 4 take over; the newest entry under the key plays.
        for (int k = 1; k <= 4 && !m_current.animation; ++k) {
            auto next = m_stateAnimations.equal_range(k);
            if (next.first == next.second) continue;
            // Emplace into a multimap places a new entry after those with an equal key, so the
            // last one in the range is the newest.
            auto last = std::prev(next.second);
            m_current = {k, last->second.get()};
            startAnimation(m_current.animation);
        }
    }
    // When no key from 1 to 4 has an entry, nothing plays afterwards.
    if (m_current.animation) m_current.animation->setVisible(isVisible());
}

bool QZPObjectAsset::hasOverlayAnimation(const CCNode* animation) const
{
    return std::any_of(m_overlayAnimations.begin(), m_overlayAnimations.end(),
                       [animation](const RefPtr<CCNode>& a) { return a.get() == animation; });
}

void QZPObjectAsset::addOverlayAnimation(CCNode* animation)
{
    if (!animation || hasOverlayAnimation(animation)) return;
    // The vector's reference keeps the overlay alive until it is removed.
    m_overlayAnimations.emplace_back(animation);
    if (animation->getParent() != this) {
        animation->removeFromParentAndCleanup(false);
        addChild(animation);
    }
    startAnimation(animation);
    // Overlays are made visible at once and are not ranked against one another or against the
    // state animations.
    animation->setVisible(true);
}

void QZPObjectAsset::removeOverlayAnimation(CCNode* animation)
{
    auto it = std::find_if(m_overlayAnimations.begin(), m_overlayAnimations.end(),
                           [animation](const RefPtr<CCNode>& a) { return a.get() == animation; });
    if (!animation || it == m_overlayAnimations.end()) return;
    const RefPtr<CCNode> keep(animation);
    if (animation->getParent() == this) removeChild(animation, true);
    m_overlayAnimations.erase(it);
}

std::vector<CCNode*> QZPObjectAsset::overlayAnimations() const
{
    std::vector<CCNode*> list;
    // The raw pointers stay valid only while the object still holds these overlays.
    list.reserve(m_overlayAnimations.size());
    for (const RefPtr<CCNode>& a : m_overlayAnimations) list.push_back(a.get());
    return list;
}
