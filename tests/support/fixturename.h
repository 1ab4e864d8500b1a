#pragma once

#include <cctype>
#include <string>

// A file fixture's name as a test name: GoogleTest takes letters, digits
// and underscores only.
inline std::string fixtureTestName(const char *file) {
    std::string name = file;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}
