/*
 * Keeps the one installed settings target in a file-local pointer; current() returns it and
 * install() replaces it.
 */
#include "model/catalogue/QZGameplaySettingsTarget.h"

namespace {
QZGameplaySettingsTarget* gTarget = nullptr;
}

QZGameplaySettingsTarget* QZGameplaySettingsTarget::current()
{
    return gTarget;
}

void QZGameplaySettingsTarget::install(QZGameplaySettingsTarget* target)
{
    gTarget = target;
}
