/*
 * Returns the installed backend, or else a function-static engine backend built on first use;
 * installing null falls back to that engine backend again.
 */
#include "model/catalogue/QZSoundBackend.h"

#include "model/catalogue/QZEngineSoundBackend.h"

namespace {
QZSoundBackend* gBackend = nullptr;
}

QZSoundBackend* QZSoundBackend::current()
{
    static QZEngineSoundBackend engineBackend;
    return gBackend ? gBackend : &engineBackend;
}

void QZSoundBackend::install(QZSoundBackend* backend)
{
    gBackend = backend;
}
