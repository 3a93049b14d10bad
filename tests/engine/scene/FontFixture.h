/*
 * Prepares label tests with a temporary resource root holding a one-page bitmap font. SetUp writes
 * a 64 x 32 opaque white page and the font text that names it. label() builds a label from that
 * font by path. TearDown purges the label and texture caches, the file utils, the director and the
 * autorelease pool, so nothing loaded from this font outlives the test.
 */
#pragma once

#include "engine/base/Base.h"
#include "engine/platform/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/render/CCTextureCache.h"
#include "engine/scene/CCLabelBMFont.h"
#include "tests/support/TempDir.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <string>

namespace label_test {

// A resource folder with a small font: "A" (10 x 20, advance 12), "B" (8 x 20,
// advance 10), "é" and a space; kerning A->B of -2; line height 30.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The font and page paths written below are relative to this root.
        engine::CCFileUtils::sharedFileUtils()->setResourceRoot(m_dir.path());
        writePng("fonts/page one.png", 64, 32);
        m_dir.write("fonts/test.fnt", fontText());
    }

    void TearDown() override
    {
        engine::CCLabelBMFont::purgeCachedData();
        engine::CCTextureCache::purgeSharedTextureCache();
        engine::CCFileUtils::purgeFileUtils();
        engine::CCDirector::purgeDirector();
        engine::CCPoolManager::sharedPoolManager()->finalize();
    }

    static std::string fontText()
    {
        // Lines end in CRLF. The page name contains a space and is quoted. scaleW and scaleH match
        // the 64 x 32 page. Glyph ids are code points, so 233 is "é" and 32 is the space.
        return "info face=\"Test Face\" size=32 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0\r\n"
               "common lineHeight=30 base=24 scaleW=64 scaleH=32 pages=1 packed=0\r\n"
               "page id=0 file=\"page one.png\"\r\n"
               "chars count=4\r\n"
               "char id=65   x=0  y=0  width=10 height=20 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\r\n"
               "char id=66   x=10 y=0  width=8  height=20 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15\r\n"
               "char id=233  x=20 y=0  width=9  height=24 xoffset=0 yoffset=0 xadvance=11 page=0 chnl=15\r\n"
               "char id=32   x=0  y=30 width=0  height=0  xoffset=0 yoffset=0 xadvance=6  page=0 chnl=15\r\n"
               "kernings count=1\r\n"
               "kerning first=65 second=66 amount=-2\r\n";
    }

    void writePng(const std::string& name, int width, int height)
    {
        m_dir.write(name, ""); // creates the folders
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(nullptr, surface);
        // Every pixel is filled opaque white.
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
        // A failed ASSERT returns from this helper only: SetUp goes on to write the font, but the
        // test is already marked failed.
        ASSERT_EQ(0, IMG_SavePNG(surface, m_dir.file(name).c_str()));
        SDL_FreeSurface(surface);
    }

    // Each call builds a new label from the font file under the resource root.
    engine::CCLabelBMFont* label(const char* text) { return engine::CCLabelBMFont::create(text, "fonts/test.fnt"); }

    testing_support::TempDir m_dir;
};

} // namespace label_test
