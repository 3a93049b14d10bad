#pragma once
// Names table-driven cases after their `name` field, as GoogleTest allows
// (letters, digits and underscores).

#include <gtest/gtest.h>

#include <cctype>
#include <string>

struct CaseName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    }
};
