// Which of the game's programs is running: the game itself ("tundel") or
// its level editor ("tundel-edit"). The name tells the programs' logs and
// windows apart.
#pragma once

// Set once, before start-up; the game keeps the default, "tundel".
void set_program_name(const char *name);
const char *program_name();

// The log's file name: the game's "log.txt", "<name>.log" for another
// program, so the editor never overwrites the game's log.
const char *program_log_file();
