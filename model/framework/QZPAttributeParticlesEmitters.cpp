/*
 * Holds a list of particle emitter models for an attribute. loadLinks appends emitters found by id
 * and of class "QZModelObjectAssetParticlesEmitter", linksDictionary writes their ids as unsigned
 * decimal text under "emitters", unlinkAll unregisters and releases them, and copyFrom replaces
 * the list with duplicates of the source's emitters.
 */
#include "model/framework/QZPAttributeParticlesEmitters.h"

#include "engine/base/Base.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelController.h"

#include <algorithm>

using namespace engine;

QZPAttributeParticlesEmitters::QZPAttributeParticlesEmitters(QZModel* model, int option)
    : QZPAttribute(model, kQZPAttributeParticlesEmitters, option)
{
}

void QZPAttributeParticlesEmitters::addEmitter(QZModel* emitter)
{
    // Null is ignored; duplicates are not checked here.
    if (emitter) m_emitters.push_back(emitter);
}

void QZPAttributeParticlesEmitters::loadLinks(engine::PropertyListView entry)
{
    QZPAttribute::loadLinks(entry);
    if (!entry) return;
    const engine::PropertyListView ids = entry.arrayForKey("emitters");
    // The list is added to, not cleared, and non-text elements or ids naming another class are
    // skipped.
    if (!ids) return;
    QZModelController* store = QZModelController::sharedInstance();
    for (const PropertyListView element : ids) {
        if (!element.isText()) continue;
        QZModel* emitter = store->modelById(element.text().uintValue());
        if (emitter && emitter->isClass("QZModelObjectAssetParticlesEmitter")) m_emitters.push_back(emitter);
    }
}

CCDictionary* QZPAttributeParticlesEmitters::linksDictionary() const
{
    CCDictionary* result = QZPAttribute::linksDictionary();
    if (!result || m_emitters.empty()) return result;
    CCArray* ids = CCArray::create();
    for (QZModel* emitter : m_emitters) ids->addObject(CCString::createWithFormat("%u", emitter->id()));
    result->setObject(ids, "emitters");
    return result;
}

void QZPAttributeParticlesEmitters::unlinkAll()
{
    std::vector<QZModel*> emitters;
    // Swapping first leaves the attribute's list already empty while the emitters are released.
    emitters.swap(m_emitters);
    // A file may list one emitter twice; it is still let go of once.
    std::vector<QZModel*> released;
    for (QZModel* emitter : emitters) {
        // A linear search per emitter, so the cost grows with the square of the list length.
        if (std::find(released.begin(), released.end(), emitter) != released.end()) continue;
        released.push_back(emitter);
        emitter->unregister();
        emitter->release();
    }
}

void QZPAttributeParticlesEmitters::copyFrom(const QZPAttribute* source)
{
    QZPAttribute::copyFrom(source);
    // Own emitters are released first, even when the source turns out not to be an emitter list.
    unlinkAll();
    const auto* other = dynamic_cast<const QZPAttributeParticlesEmitters*>(source);
    if (!other || source->kind() != kQZPAttributeParticlesEmitters) return;
    for (QZModel* emitter : other->m_emitters)
        if (QZModel* copy = emitter->duplicate()) m_emitters.push_back(copy);
}
