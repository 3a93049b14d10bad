/*
 * Keeps a vector of emitter model pointers, read through a const reference from emitters() and
 * grown by addEmitter, and takes part in the base attribute's link loading, link writing,
 * unlinking and copying through its four overrides.
 */
#pragma once

#include "model/framework/QZPAttribute.h"

#include <vector>

// The emitter models ("QZModelObjectAssetParticlesEmitter") of a particle effect.
class QZPAttributeParticlesEmitters : public QZPAttribute {
public:
    QZPAttributeParticlesEmitters(QZModel* model, int option);

    const std::vector<QZModel*>& emitters() const { return m_emitters; }
    void addEmitter(QZModel* emitter);

    void loadLinks(engine::PropertyListView entry) override;
    engine::CCDictionary* linksDictionary() const override;
    void unlinkAll() override;
    void copyFrom(const QZPAttribute* source) override;

private:
    std::vector<QZModel*> m_emitters;
};
