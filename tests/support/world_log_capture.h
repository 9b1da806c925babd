// Points manager.log at a temporary file for the life of a test, so that
// the lines the world code writes can be checked.
#pragma once
#include <cstdio>
#include <string>

#include "base/manager.h"

struct world_log_capture {
    FILE *old;
    FILE *file;
    world_log_capture() : old(manager.log), file(std::tmpfile()) { manager.log = file; }
    ~world_log_capture() {
        manager.log = old;
        if (file) std::fclose(file);
    }
    // Everything written since the capture began (or since the last clear).
    std::string text() const {
        std::string out;
        if (!file) return out;
        std::fflush(file);
        long end = std::ftell(file);
        std::rewind(file);
        out.resize(static_cast<size_t>(end));
        size_t got = std::fread(&out[0], 1, out.size(), file);
        out.resize(got);
        std::fseek(file, 0, SEEK_END);
        return out;
    }
    void clear() {
        if (!file) return;
        std::fclose(file);
        file = std::tmpfile();
        manager.log = file;
    }
    bool has(const std::string &line) const { return text().find(line) != std::string::npos; }
};
