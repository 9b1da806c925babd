// The illustrated guide, a screen of its own beside the four help pages of
// text: each thing of the game with its pictures and a line on what it
// does, and the keys as the player has set them.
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
// The footer under a page: "3/6", the arrows and "Esc".
void draw_guide_footer(int page);
// A page with its footer; shown: copied to the screen as well.
void draw_guide_page(int page);
void show_illustrated_help(int page);

// The page the guide goes to from `page` on a key (a scancode): Left and
// Right turn back and on, Enter and Space read on, Escape (or reading on
// past the last page) gives 0, the guide's end; other keys keep the page.
int guide_turn(int page, int scancode);

// The illustrated guide, reached from the title menu: Left and Right turn
// the pages, Escape leaves, then the box-in. A click on the close button
// ends it at once and is left for the title menu.
void show_guide();
