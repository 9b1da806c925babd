// Headless scripted play: the play tick driven by a script of held keys.
#include "play/play_script.h"

#include <allegro.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "base/manager.h"
#include "input/controls.h"
#include "play/attempt_record.h"
#include "play/play_tick.h"
#include "sim/steer.h"

// The order matches the script_key values, so an entry's index is its key.
static const char *const key_names[] = {"left",  "right",  "up",     "down",
                                        "spin",  "breath", "pillar", "esc"};

bool parse_play_script(const std::string &text, std::vector<script_step> *steps,
                       std::string *error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // The comment is cut before splitting, so "30 left # run" reads as "30 left".
        std::string::size_type hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;   // blank or comment
        char *end = nullptr;
        unsigned long ticks = std::strtoul(word.c_str(), &end, 10);
        // The whole word must be digits. A leading '-' is refused because strtoul would accept it
        // and wrap.
        if (end == word.c_str() || *end != '\0' || word[0] == '-') {
            *error = "line " + std::to_string(number) + ": tick count expected, got \"" + word + "\"";
            return false;
        }
        script_step step{static_cast<uint32_t>(ticks), {}};
        while (words >> word) {
            // "none" adds no key, so "10 none" holds nothing for ten ticks, just like a bare "10".
            if (word == "none") continue;
            auto found = std::find_if(std::begin(key_names), std::end(key_names),
                                      [&](const char *n) { return word == n; });
            if (found == std::end(key_names)) {
                *error = "line " + std::to_string(number) + ": unknown key \"" + word + "\"";
                return false;
            }
            step.keys.push_back(static_cast<uint8_t>(found - std::begin(key_names)));
        }
        steps->push_back(step);
    }
    return true;
}

uint8_t script_key_scancode(uint8_t k) {
    const controls &c = manager.keymap;
    switch (k) {
    case SCRIPT_LEFT: return c.left;
    case SCRIPT_RIGHT: return c.right;
    case SCRIPT_UP: return c.up;
    case SCRIPT_DOWN: return c.down;
    case SCRIPT_SPIN: return c.spin;
    case SCRIPT_BREATH: return c.breath;
    case SCRIPT_PILLAR: return c.pillar;
    // SCRIPT_ESC and any other value both give Escape.
    default: return SCAN_ESC;
    }
}

// Moves the script's keyboard from one set of held keys to the next the way
// the keyboard driver would: releases first, then presses in order.
static void change_keys(keyboard_model *keys, const std::vector<uint8_t> &held,
                        const std::vector<uint8_t> &next) {
    std::vector<int> now, after;
    // Script keys become library key codes through the keymap. A code of 0 is skipped in both
    // loops below.
    for (uint8_t k : held) now.push_back(library_key(script_key_scancode(k)));
    for (uint8_t k : next) after.push_back(library_key(script_key_scancode(k)));
    // A key held in both steps is neither released nor pressed again, so it gives no fresh press.
    for (int s : now) {
        if (s != 0 && std::find(after.begin(), after.end(), s) == after.end() &&
            keyboard_model_held(keys, s))
            keyboard_model_event(keys, s, true);
    }
    // Presses follow the script's order, and keys already down are skipped. This is why the last
    // arrow written wins.
    for (int s : after) {
        if (s != 0 && !keyboard_model_held(keys, s)) keyboard_model_event(keys, s, false);
    }
}

script_run run_play_script(map *m, const std::vector<script_step> &steps,
                           void (*each_tick)(map *, uint32_t, void *), void *context) {
    script_run run{PLAY_ON, 0};
    // The script plays on a keyboard of its own, read by the keyboard's
    // rules under the current keymap, with breath and pillar not yet held.
    static keyboard_model keys;
    reset_keyboard_model(&keys);
    // A copy, so latch changes made while reading never touch manager.keymap.
    controls latches = manager.keymap;
    latches.breath_latch = LATCH_IDLE;
    latches.pillar_latch = LATCH_IDLE;
    std::vector<uint8_t> held;
    for (const script_step &step : steps) {
        change_keys(&keys, held, step.keys);
        held = step.keys;
        // A non-PLAY_ON result stops the loop in mid-step, and the break below ends the script.
        for (uint32_t i = 0; i < step.ticks && run.result == PLAY_ON; ++i) {
            tick_input in{};
            // The controls are read only while the hero can steer, as player_tick_input does.
            // Otherwise the tick gets an empty input.
            if (hero_steers(m)) in = input_of(read_model_controls(&latches, &keys));
            run.result = play_tick(m, in);
            record_tick(in);
            // Escape is looked at after the tick has run and been recorded, so the paused tick
            // still counts.
            run.result = pause_if_asked(m, run.result, keyboard_model_held(&keys, KEY_ESC));
            ++run.ticks;
            if (each_tick != nullptr) each_tick(m, run.ticks, context);
        }
        if (run.result != PLAY_ON) break;
    }
    return run;
}
