// A level source without its opening comment. The comment's legend of
// baddie letters follows the kinds' table, so a new kind changes it in the
// next file written; what a source says is the rest, compared byte for byte.
#pragma once
#include <string>

inline std::string after_comment(const std::string &text) {
    size_t at = 0;
    while (at < text.size() && text[at] == '#') {
        size_t end = text.find('\n', at);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return text.substr(at);
}
