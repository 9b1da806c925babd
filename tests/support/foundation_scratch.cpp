/*
 * Gives tests a private temporary working folder, whole-file byte reads and writes, a copy of what
 * is written to manager.log, and a small uncompressed datafile. scratch_dir and captured_log are
 * scope guards. Each remembers, in its constructor, the state it replaces and puts it back in its
 * destructor, so a guard must end before the state it swapped is needed again.
 */
#include "foundation_scratch.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/manager.h"

scratch_dir::scratch_dir() {
    char cwd[4096];
    // If the current folder cannot be read, "." is remembered instead.
    old_cwd = getcwd(cwd, sizeof cwd) ? cwd : ".";
    // mkdtemp rewrites the trailing X's in place, which is why the pattern is a writable array and
    // not a string literal.
    char pattern[] = "/tmp/tundel_test_XXXXXX";
    path = mkdtemp(pattern);
    if (chdir(path.c_str()) != 0) std::abort();
}

scratch_dir::~scratch_dir() {
    // The process leaves the folder before remove_all deletes it. Removal errors go into ec
    // instead of throwing.
    if (chdir(old_cwd.c_str()) != 0) std::abort();
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::string read_text(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_text(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

captured_log::captured_log() : file(std::tmpfile()), old(manager.log) {
    manager.log = file;
}

captured_log::~captured_log() {
    manager.log = old;
    std::fclose(file);
}

// Reads from the start up to the current write position, then seeks back to the end so that later
// log lines append after what was read.
std::string captured_log::text() const {
    std::fflush(file);
    long end = std::ftell(file);
    std::string s(static_cast<size_t>(end), '\0');
    std::rewind(file);
    size_t got = std::fread(&s[0], 1, s.size(), file);
    s.resize(got);
    std::fseek(file, 0, SEEK_END);
    return s;
}

namespace {

void put32(std::string &out, uint32_t v) {
    // Writes the most significant byte first: 0x00000102 gives 00 00 01 02.
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void put_id(std::string &out, const char *id) {
    out.append(id, 4);
}

}  // namespace

// Each object is written as a prop id, a NAME property holding its index as text, a type id, the
// body size twice, then the body.
void write_plain_datafile(const std::string &path, int objects, int palette_at, int palette_bytes) {
    std::string out;
    put_id(out, "slh.");   // uncompressed
    put_id(out, "ALL.");
    put32(out, static_cast<uint32_t>(objects));
    for (int i = 0; i < objects; i++) {
        std::string name = std::to_string(i);
        put_id(out, "prop");
        put_id(out, "NAME");
        put32(out, static_cast<uint32_t>(name.size()));
        out += name;
        std::string body;
        if (i == palette_at) {
            put_id(out, "PAL ");
            for (int c = 0; c < 256; c++) {
                body += static_cast<char>(c / 4);
                body += static_cast<char>((255 - c) / 4);
                // Colour 10 gives 2, 61 and 17, since (255 - 10) / 4 is 61 and 70 / 4 is 17.
                body += static_cast<char>((c * 7 % 256) / 4);
                body += '\0';   // padding: four bytes a colour
            }
            // resize cuts the 1024-byte body short or pads it with zero bytes. For example, 1023
            // drops the last padding byte.
            body.resize(static_cast<size_t>(palette_bytes));
        } else {
            put_id(out, "DATA");
            body = "x";
        }
        put32(out, static_cast<uint32_t>(body.size()));
        put32(out, static_cast<uint32_t>(body.size()));
        out += body;
    }
    write_text(path, out);
}
