// The operating-system names the log's second block shows.
#include <allegro.h>
#include <gtest/gtest.h>

#include "app/startup.h"

// Each id is passed through os_type_name and its text compared exactly: each named code gives its
// own text, while codes the table leaves unnamed, a known code whose last byte is 0 rather than a
// blank, and -1 all give "Unknown".
TEST(Startup, OsTypeNamesCoverTheWholeTable) {
    // A row pairs an id, mostly four characters packed by AL_ID, with the exact text expected
    // back.
    struct row {
        int id;
        const char *text;
    };
    // Rows are checked independently. AL_ID('T','U','X',' ') and AL_ID('T','U','X',0) differ only
    // in the last byte, so a lookup ignoring that byte fails one row.
    const row table[] = {
        {0, "unknown, or regular MSDOS"},
        {AL_ID('W', 'I', 'N', '3'), "Windows 3.1 or earlier"},
        {AL_ID('W', '9', '5', ' '), "Windows 95"},
        {AL_ID('W', '9', '8', ' '), "Windows 98"},
        {AL_ID('W', 'M', 'E', ' '), "Windows ME"},
        {AL_ID('W', 'N', 'T', ' '), "Windows NT"},
        {AL_ID('W', '2', 'K', ' '), "Windows 2000"},
        {AL_ID('W', 'X', 'P', ' '), "Windows XP"},
        {AL_ID('O', 'S', '2', ' '), "OS/2"},
        {AL_ID('W', 'A', 'R', 'P'), "OS/2 Warp 3"},
        {AL_ID('D', 'E', 'M', 'U'), "Linux DOSEMU"},
        {AL_ID('O', 'D', 'O', 'S'), "Caldera OpenDOS"},
        {AL_ID('T', 'U', 'X', ' '), "Linux"},
        {AL_ID('S', 'U', 'N', ' '), "SunOS/Solaris"},
        {AL_ID('F', 'B', 'S', 'D'), "FreeBSD"},
        {AL_ID('N', 'B', 'S', 'D'), "NetBSD"},
        {AL_ID('I', 'R', 'I', 'X'), "IRIX"},
        {AL_ID('Q', 'N', 'X', ' '), "QNX"},
        {AL_ID('U', 'N', 'I', 'X'), "Unknown Unix variant"},
        {AL_ID('B', 'E', 'O', 'S'), "BeOS"},
        {AL_ID('M', 'A', 'C', ' '), "MacOS"},
        // Codes the library knows but the game does not name, a code
        // without its trailing blank, and plain garbage.
        {OSTYPE_WINVISTA, "Unknown"},
        {OSTYPE_MACOSX, "Unknown"},
        {OSTYPE_OPENBSD, "Unknown"},
        {AL_ID('T', 'U', 'X', 0), "Unknown"},
        {-1, "Unknown"},
    };
    // std::hex prints a failing id in hex, where each packed character shows as its own byte.
    for (const row &r : table) EXPECT_STREQ(os_type_name(r.id), r.text) << std::hex << r.id;
}
