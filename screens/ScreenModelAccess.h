#pragma once

#include "screens/ScreenClock.h"

#include <functional>
#include <string>

class QZModel;

// What the screens read from screen and level-section models. By default
// the catalogue's classes answer; tests may install their own readers (an
// empty reader puts the default back).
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

// The screen model's key; empty for none.
std::string keyOf(const QZModel* screenModel);
// The level section's parent screen id; 0 for none.
int sectionParentOf(const QZModel* levelSection);

QZModel* screenForKey(const std::string& key);
// The screen's animation lengths (the model defaults for a model of another class).
ScreenClock::Frames framesOf(const QZModel* screenModel);

} // namespace ScreenModelAccess
