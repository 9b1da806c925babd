// Small helpers for the shell and video tests: a private working folder,
// whole-file reads and a captured log.
#pragma once
#include <cstdio>
#include <string>

// Makes a fresh temporary folder and changes into it for the life of the
// object; changes back and removes it afterwards.
struct scratch_dir {
    scratch_dir();
    ~scratch_dir();
    std::string path;
    std::string old_cwd;
};

std::string read_text(const std::string &path);
void write_text(const std::string &path, const std::string &text);

// Points manager.log at a temporary file for the life of the object and
// gives back everything written to it so far.
struct captured_log {
    captured_log();
    ~captured_log();
    std::string text() const;
    FILE *file;
    FILE *old;
};

// Writes an uncompressed datafile holding `objects` small DATA objects and,
// when palette_at >= 0, a palette object at that position instead: 256
// colours of four bytes, cut to `palette_bytes`.
void write_plain_datafile(const std::string &path, int objects, int palette_at,
                          int palette_bytes = 1024);
