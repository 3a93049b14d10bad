/*
 * Keeps the installed mute source pointer, unowned; current() returns null until one is installed.
 */
#include "model/catalogue/QZSoundMuteSource.h"

namespace {
QZSoundMuteSource* gMuteSource = nullptr;
}

QZSoundMuteSource* QZSoundMuteSource::current()
{
    return gMuteSource;
}

void QZSoundMuteSource::install(QZSoundMuteSource* source)
{
    gMuteSource = source;
}
