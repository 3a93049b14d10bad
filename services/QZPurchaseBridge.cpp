/*
 * Keeps one purchase completion (a target and its member handler) in a single shared instance;
 * purchase calls it at once with the product id, and clearCallback drops it only for its owner.
 */
#include "services/QZPurchaseBridge.h"

QZPurchaseBridge* QZPurchaseBridge::shared()
{
    static QZPurchaseBridge bridge;
    return &bridge;
}

void QZPurchaseBridge::setCallback(engine::CCObject* target, QZPurchaseCallback callback)
{
    m_target = target;
    m_callback = callback;
}

void QZPurchaseBridge::clearCallback(const engine::CCObject* target)
{
    if (m_target != target) return;
    m_target = nullptr;
    m_callback = nullptr;
}

void QZPurchaseBridge::purchase(const std::string& productId)
{
    if (m_target && m_callback) (m_target->*m_callback)(productId);
}
