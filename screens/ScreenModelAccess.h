#pragma once

#include "screens/ScreenClock.h"

#include <functional>
#include <string>

class QZModel;

// What the screens read from catalogue models that the model framework does
// not know: a screen model's key, a level section's parent screen. The
// program installs readers over the catalogue classes at start-up; tests
// install their own.
namespace ScreenModelAccess {

using KeyReader = std::function<std::string(const QZModel* screenModel)>;
using SectionParentReader = std::function<int(const QZModel* levelSection)>;

// The screen model of a key (QZModelScreen::findOrCreate), or null.
using ScreenFinder = std::function<QZModel*(const std::string& key)>;
using FramesReader = std::function<ScreenClock::Frames(const QZModel* screenModel)>;

void setKeyReader(KeyReader reader);
void setScreenFinder(ScreenFinder finder);
void setFramesReader(FramesReader reader);
void setSectionParentReader(SectionParentReader reader);

// The screen model's key; empty without a reader or a model.
std::string keyOf(const QZModel* screenModel);
// The level section's parent screen id; 0 without a reader or a model.
int sectionParentOf(const QZModel* levelSection);

QZModel* screenForKey(const std::string& key);
// The screen's animation lengths; the model defaults without a reader.
ScreenClock::Frames framesOf(const QZModel* screenModel);

} // namespace ScreenModelAccess
