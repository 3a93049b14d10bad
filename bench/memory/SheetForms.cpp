// The sheets of scripts/bench-memory's sheet figures: one SIDE x SIDE sheet
// in every PNG form and in the forms beside it a game may ship (JPEG, GIF,
// BMP), each with the same picture as an 8-bit RGBA PNG to be measured
// against, and files of every form of a few kilobytes at most whose headers
// declare 16384 x 16384 pixels (one PNG 8192 x 8192) over 64 x 64 of data.
// Prints a line "form KEY FILE REFERENCE NAME" for each sheet (REFERENCE:
// the same picture as 8-bit RGBA PNG; the PNG forms share form-0.png) and
// "lying FILE" for each file whose header lies.
//
// Usage: qz_sheet_forms FOLDER SIDE
#include "tests/engine/render/PictureForms.h"
#include "tests/engine/render/PngForms.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* extension(const std::string& name)
{
    if (name.find("JPEG") != std::string::npos) return "jpg";
    if (name.find("GIF") != std::string::npos) return "gif";
    return "bmp";
}

bool write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    const int side = argc == 3 ? std::atoi(argv[2]) : 0;
    if (side <= 0) {
        std::fprintf(stderr, "usage: qz_sheet_forms FOLDER SIDE\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<render_test::PngForm>& forms = render_test::everyPngForm();
    size_t key = 0;
    for (; key < forms.size(); ++key) {
        std::vector<uint8_t> rgba;
        const std::string name = "form-" + std::to_string(key) + ".png";
        if (!render_test::writePngForm(folder + "/" + name, side, side, forms[key], rgba)) return 1;
        std::printf("form %zu %s form-0.png %s\n", key, name.c_str(), forms[key].name);
    }
    // The forms beside PNG that the figures take: one of each way of reading.
    for (const render_test::PictureForm& form :
         render_test::formsNamed({"JPEG", "progressive JPEG", "GIF", "interlaced GIF", "24-bit BMP", "8-bit BMP",
                                  "8-bit BMP in run lengths"})) {
        const render_test::Written written = form.write(side, side);
        const std::string name = "form-" + std::to_string(key) + "." + extension(form.name);
        const std::string same = "same-" + std::to_string(key) + ".png";
        if (!write(folder + "/" + name, written.bytes) ||
            !render_test::writeRgbaPng(folder + "/" + same, side, side, written.rgba))
            return 1;
        std::printf("form %zu %s %s %s\n", key++, name.c_str(), same.c_str(), form.name);
    }
    std::vector<render_test::LyingFile> lying = render_test::lyingFiles(16384);
    lying.push_back({"lying-8192.png", render_test::lyingPng(8192, 8192)});
    for (const render_test::LyingFile& file : lying) {
        if (!write(folder + "/" + file.name, file.bytes)) return 1;
        std::printf("lying %s\n", file.name.c_str());
    }
    return 0;
}
