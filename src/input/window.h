// The game window's close button, and the short sleeps of every loop that
// waits for the player.
#pragma once

// Names the window "Tundel" and makes its close button ask the game to end
// (the title menu ends the game, play opens the pause menu). Needs the
// system driver; a system without a close button ignores it.
void init_window();

// Termination signals (kill, a closed terminal, Ctrl+C in it) end the game
// through `handler`, which must not return. The library's own handling of
// them aborts: this one lets the game shut down as it does on the way out.
// The main loop's next wait (idle_wait, wait_for_tick) or frame
// (draw_to_screen), a tenth of a second away at most, calls `handler` with
// the signal.
void catch_quit_signals(void (*handler)(int signal));
// What must be saved before a termination signal ends the program (a
// finished run's score, the editor's unsaved level); nullptr: nothing. Run
// once, on the main thread, just before the handler.
void before_quit(void (*save)());
// Calls the handler when a termination signal came; main thread only.
void act_on_quit_signal();

// True while a click on the close button has not been acted on.
bool close_requested();
// Takes the request: true when there was one, which is then cleared.
bool take_close_request();

// Gives the processor back for a few milliseconds. Loops that wait for the
// player call it on every pass instead of spinning.
void idle_wait();

// Sleeps until the tick interrupt has made a tick due (or the close button
// was clicked); with `one_moment` only for one short sleep at most.
void wait_for_tick(bool one_moment);
// Wakes wait_for_tick: called by the tick interrupt after it made a tick due,
// and by the close button.
void wake_tick_waiters();

// Waits for a key press and returns what readkey gives (scancode in the high
// byte), sleeping between looks; -1 when the close button was clicked
// instead (the request stays for the caller to act on).
int wait_key_or_close();

// F12 saves a screenshot wherever the game is. The key press is taken out
// of the keyboard buffer, so no menu, page or key prompt sees it, and
// `save` runs on the main thread at its next wait (idle_wait,
// wait_for_tick), when the frame on the screen is complete. With no `save`
// F12 is an ordinary key again. F12 bound to one of the hero's actions is
// that action's key and takes no screenshot.
void catch_screenshot_key(void (*save)());
// While held back (the key prompt of the keyboard page, where any key can
// be given to an action), F12 is an ordinary key.
void hold_back_screenshot_key(bool held_back);
// Runs the screenshot asked for, if any; main thread only.
void act_on_screenshot_key();
