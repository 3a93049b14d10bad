// The sheets of scripts/bench-memory's sheet figures: one SIDE x SIDE sheet
// in every PNG form (as "form-N.png", N the form's place in the list, with
// its name printed as "form N NAME"), and two sheets of about 200 bytes whose
// headers declare 16384 x 16384 and 8192 x 8192 pixels over 64 x 64 of data
// ("lying-16384.png", "lying-8192.png").
//
// Usage: qz_sheet_forms FOLDER SIDE
#include "tests/engine/render/PngForms.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const int side = argc == 3 ? std::atoi(argv[2]) : 0;
    if (side <= 0) {
        std::fprintf(stderr, "usage: qz_sheet_forms FOLDER SIDE\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<render_test::PngForm>& forms = render_test::everyPngForm();
    for (size_t i = 0; i < forms.size(); ++i) {
        std::vector<uint8_t> rgba;
        const std::string name = "form-" + std::to_string(i) + ".png";
        if (!render_test::writePngForm(folder + "/" + name, side, side, forms[i], rgba)) return 1;
        std::printf("form %zu %s\n", i, forms[i].name);
    }
    for (unsigned int declared : {16384u, 8192u})
        std::ofstream(folder + "/lying-" + std::to_string(declared) + ".png", std::ios::binary)
            << render_test::lyingPng(declared, declared);
    return 0;
}
