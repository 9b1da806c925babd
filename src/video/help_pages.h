// The illustrated help pages that follow the four pages of text: each
// thing of the game with its pictures and a line on what it does, and the
// keys as the player has set them.
#pragma once

constexpr int ILLUSTRATED_HELP_PAGES = 6;

// What drawing a page came to: the row below the lowest text or picture,
// and how many of its pictures the sprite datafile lacked.
struct help_page_report {
    int bottom;
    int missing_pictures;
};

// Draws page `page` (1 to ILLUSTRATED_HELP_PAGES) into the off-screen
// bitmap, naming the keys of manager.keymap.
help_page_report draw_illustrated_help(int page);
void show_illustrated_help(int page);

// The illustrated guide, reached from the title menu: its pages in turn,
// each until a key is pressed, then the box-in. A click on the close
// button ends it at once.
void show_guide();
