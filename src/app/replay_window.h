// Watching a recorded attempt in the window: tundel --replay FILE.
#pragma once
#include <cstdint>
#include <string>

// Plays the replay at `path` on its level in the window, the keys unread
// but Escape (or the close button), which leaves at once; after the
// attempt's end the last picture stays a moment. Prints how it ended on
// standard output ("Replay: result R ticks T score S lives L." and whether
// that is as recorded). 0 when it was played, 1 when it could not be read
// or its level loaded (`error` says why).
uint8_t watch_replay(const char *path, std::string &error);
