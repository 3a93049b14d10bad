/*
 * Answers questions about screen and level-section models through four replaceable readers, each
 * falling back to the catalogue's own classes when none is installed. Each reader lives in a
 * function-local static built on first use, so a setter may run before any query. The queries test
 * the installed std::function: an empty one is false and sends the call down the default path,
 * which casts the model to the catalogue class and answers an empty value when the cast fails.
 */
#include "screens/ScreenModelAccess.h"

#include "model/catalogue/QZModelLevelSection.h"
#include "model/catalogue/QZModelScreen.h"

#include <utility>

namespace ScreenModelAccess {

namespace {
KeyReader& keyReader()
{
    static KeyReader reader;
    return reader;
}
SectionParentReader& sectionReader()
{
    static SectionParentReader reader;
    return reader;
}
ScreenFinder& screenFinder()
{
    static ScreenFinder finder;
    return finder;
}
FramesReader& framesReader()
{
    static FramesReader reader;
    return reader;
}
} // namespace

void setScreenFinder(ScreenFinder finder)
{
    screenFinder() = std::move(finder);
}

void setFramesReader(FramesReader reader)
{
    framesReader() = std::move(reader);
}

QZModel* screenForKey(const std::string& key)
{
    if (screenFinder()) return screenFinder()(key);
    return QZModelScreen::findOrCreate(key);
}

ScreenClock::Frames framesOf(const QZModel* screenModel)
{
    // A null model gets default-constructed Frames before any reader is asked, so an installed
    // reader never sees null.
    if (!screenModel) return ScreenClock::Frames();
    if (framesReader()) return framesReader()(screenModel);
    const auto* screen = dynamic_cast<const QZModelScreen*>(screenModel);
    if (!screen) return ScreenClock::Frames();
    ScreenClock::Frames frames;
    frames.open = screen->openFrames();
    frames.idle = screen->idleFrames();
    frames.close = screen->closeFrames();
    frames.loopIdle = screen->loopIdleAnimation();
    return frames;
}

void setKeyReader(KeyReader reader)
{
    keyReader() = std::move(reader);
}

void setSectionParentReader(SectionParentReader reader)
{
    sectionReader() = std::move(reader);
}

std::string keyOf(const QZModel* screenModel)
{
    if (!screenModel) return std::string();
    if (keyReader()) return keyReader()(screenModel);
    const auto* screen = dynamic_cast<const QZModelScreen*>(screenModel);
    return screen ? screen->key() : std::string();
}

int sectionParentOf(const QZModel* levelSection)
{
    if (!levelSection) return 0;
    if (sectionReader()) return sectionReader()(levelSection);
    const auto* section = dynamic_cast<const QZModelLevelSection*>(levelSection);
    return section ? section->parentScreenId() : 0;
}

} // namespace ScreenModelAccess
