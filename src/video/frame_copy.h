// The copy of each finished frame to the screen.
#pragma once
#include <allegro.h>

// Copies `frame` onto the whole screen (0,0 to `width` x `height`),
// stretched. The stretched picture is made in memory and compared with the
// one sent before: only the rows that differ go to the screen. Under X11
// every row sent is converted to the display's colours and handed to the X
// server, so an unchanged row costs nothing this way. Without memory for
// the stretched pictures the frame is stretched onto the screen directly.
void copy_frame_to_screen(BITMAP *frame, int width, int height);

// False when the screen already shows `frame` copied at this size: a copy
// would send nothing.
bool frame_changed(BITMAP *frame, int width, int height);

// The screen no longer shows the last frame sent (a new graphics mode, or
// the game switched back into view): the next copy sends every row.
void forget_shown_frame();

// Makes a switch back into the game forget the shown frame. Called after
// every change of graphics mode, which drops such callbacks.
void watch_display_switches();

// Frees the stretched pictures (at shut-down).
void free_frame_copies();
