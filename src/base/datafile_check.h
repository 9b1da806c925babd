// A look at a datafile's structure before the library loads it: the
// library's loader follows sizes and counts from the file without checks,
// so a file cut short or with a few bytes changed can crash it.
#pragma once
#include <cstddef>
#include <string>

struct DATAFILE;

// Largest datafile the game reads (after unpacking).
constexpr size_t DATAFILE_MAX_BYTES = 64u << 20;

// Checks the datafile at `path`, read through the library's packfile
// functions (so a packed file is unpacked first). True when the library can
// load it safely; otherwise false with the reason in `why`.
bool datafile_is_sound(const char *path, std::string *why);

// load_datafile for a datafile that passes the check; none (with a log line
// naming the fault when the file is there but damaged) otherwise.
DATAFILE *load_checked_datafile(const char *path);

// The same check on a datafile's contents after the packfile magic (they
// begin with "ALL."). Null when they are sound, else the reason.
const char *check_datafile_bytes(const unsigned char *data, size_t size);

// Well-formed UTF-8 without NUL: text the library's string functions can
// walk safely.
bool utf8_is_sound(const unsigned char *s, size_t n);
