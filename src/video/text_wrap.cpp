// Greedy line breaking: words (or comma-separated parts) are added to a
// line while it still fits.
#include "video/text_wrap.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Splits at every occurrence of the separator; the last part is always added, so a text without
// one gives a single part and back-to-back separators give empty parts.
std::vector<std::string> split_at(const char *text, const char *separator, bool keep_tail) {
    std::vector<std::string> parts;
    std::string s = text;
    size_t sep = std::strlen(separator);
    size_t start = 0;
    for (size_t at = s.find(separator); at != std::string::npos; at = s.find(separator, start)) {
        // "a, b" splits into "a," and "b" when the comma stays with its part.
        parts.push_back(s.substr(start, at - start + (keep_tail ? sep - 1 : 0)));
        start = at + sep;
    }
    parts.push_back(s.substr(start));
    return parts;
}

}  // namespace

int wrap_text(FONT *f, const char *text, int width, bool at_commas, char (*lines)[WRAP_LINE_SIZE],
              int max_lines) {
    int count = 0;
    auto put = [&](const std::string &line) {
        if (count < max_lines) std::snprintf(lines[count++], WRAP_LINE_SIZE, "%s", line.c_str());
    };
    // The length check keeps one byte for the terminator, so a line that fits is copied into its
    // slot whole.
    auto fits = [&](const std::string &line) {
        return line.size() < WRAP_LINE_SIZE && text_length(f, line.c_str()) <= width;
    };
    // Word by word into lines, starting from `current`.
    auto by_words = [&](const std::string &part, std::string &current) {
        for (const std::string &word : split_at(part.c_str(), " ", false)) {
            if (word.empty()) continue;
            std::string tried = current.empty() ? word : current + " " + word;
            if (fits(tried)) {
                current = tried;
            } else {
                if (!current.empty()) put(current);
                // A word too wide on its own still starts the line, and is put out alone when the
                // next word comes or at the end.
                current = word;
            }
        }
    };

    std::string current;
    if (!at_commas) {
        by_words(text, current);
    } else {
        for (const std::string &part : split_at(text, ", ", true)) {
            // Parts are joined again with a space, the one split_at took away after the comma.
            std::string tried = current.empty() ? part : current + " " + part;
            if (fits(tried)) {
                current = tried;
            } else if (fits(part)) {
                if (!current.empty()) put(current);
                current = part;
            } else {
                // A part too wide even alone is broken at spaces, carrying on from the pending
                // line, so its first words may share that line.
                by_words(part, current);
            }
        }
    }
    if (!current.empty()) put(current);
    return count;
}
