#include "screens/ScreenModelAccess.h"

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
    return screenFinder() ? screenFinder()(key) : nullptr;
}

ScreenClock::Frames framesOf(const QZModel* screenModel)
{
    if (!screenModel || !framesReader()) return ScreenClock::Frames();
    return framesReader()(screenModel);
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
    if (!screenModel || !keyReader()) return std::string();
    return keyReader()(screenModel);
}

int sectionParentOf(const QZModel* levelSection)
{
    if (!levelSection || !sectionReader()) return 0;
    return sectionReader()(levelSection);
}

} // namespace ScreenModelAccess
