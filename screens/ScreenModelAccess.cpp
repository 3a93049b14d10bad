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
} // namespace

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
