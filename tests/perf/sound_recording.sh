#!/usr/bin/env bash
# Records what the game plays, at real time, through a PulseAudio null sink,
# while a script plays three small levels under Xvfb: the title tune, level
# 0 cleared, level 1 lost when its time runs out (the time-low warning and
# the death) and then cleared, level 2 paused, resumed and cleared, then out
# through the pause menu. Each level has its own tune, so the tune changes at
# every level.
#
#   tests/perf/sound_recording.sh [BUILD] [OUT]
#
# BUILD defaults to build/ (with run/*.dat, levelc, sfxc and tundel built);
# OUT (default BUILD/sound-recording) receives, for each run, the recording
# (<run>.raw: 16-bit stereo at 44100 Hz), the times the script did things
# (<run>.marks) and sfxc's measures of it (<run>.txt: integrated loudness,
# peak, samples at full scale, then every half second the loudness and the
# largest step). Two runs: "defaults" (sound as a new player hears it) and
# "music" (effects at 1, so the music's dips under the jingles show).
# Needs pulseaudio, parec, Xvfb and xdotool.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(realpath "${1:-$root/build}")"
out="$(realpath -m "${2:-$build/sound-recording}")"
mkdir -p "$out"
dat_tool="$(command -v dat)"
for tool in pulseaudio parec Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "sound_recording: needs $tool" >&2; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid=""
pulse_pid=""
game_pid=""
rec_pid=""
finish() {
    for pid in "$game_pid" "$rec_pid" "$pulse_pid" "$xvfb_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap finish EXIT

# The levels: an ice field, the hero on (6, 2) facing right and a bag three
# squares ahead. Level 1 gives him five seconds.
mkdir -p "$work/levels" "$work/run" "$work/home"
names=()
for n in $(seq 0 16); do
    time=2000
    [ "$n" = 1 ] && time=200
    {
        printf 'name "sound"\ntime %s\ntiles 16 16\ngrid 20 14\n' "$time"
        for _ in $(seq 14); do echo "...................."; done
        printf 'player 6 2 right standing\ngoodie bag 6 5 down resting\n'
    } > "$work/levels/l$n.txt"
    (cd "$work/levels" && "$build/levelc" compile "l$n.txt" "$n" >/dev/null)
    names+=("$n")
done
(cd "$work/levels" && "$dat_tool" "$work/run/maps.dat" -s1 -k -t DATA -a "${names[@]}" >/dev/null)
cp "$build/run/sprites7.dat" "$build/run/sounds.dat" "$work/run/"

# The sound server, with a null sink whose monitor is recorded; the game's
# sound library reaches it through ALSA's pulse plugin.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/home" PULSE_RUNTIME_PATH="$work/home/pulse"
export PULSE_SERVER="unix:$work/home/pulse.sock"
printf 'pcm.!default { type pulse }\nctl.!default { type pulse }\n' > "$HOME/.asoundrc"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=file:"$work/pulse.log" \
    -L "module-native-protocol-unix socket=$work/home/pulse.sock auth-anonymous=1" \
    -L "module-null-sink sink_name=rec rate=44100 channels=2" \
    -L "module-always-sink" >/dev/null 2>&1 &
pulse_pid=$!
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink rec

. "$root/tests/perf/xvfb.sh"
start_xvfb

cd "$work/run"

wait_log() {   # text [times]
    for _ in $(seq 300); do
        [ "$(grep -cF "$1" log.txt 2>/dev/null || true)" -ge "${2:-1}" ] && return 0
        sleep 0.1
    done
    echo "sound_recording: never saw: $1 (the game's log is in $out)" >&2
    cp log.txt "$out/failed.log" 2>/dev/null || true
    return 1
}

keys() {
    local window
    window=$(xdotool search --onlyvisible --class allegro | head -1)
    xdotool windowfocus "$window" 2>/dev/null || true
    xdotool key --delay 150 "$@"
}

hold() {   # key seconds
    local window
    window=$(xdotool search --onlyvisible --class allegro | head -1)
    xdotool windowfocus "$window" 2>/dev/null || true
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

started=0
mark() {
    awk -v t0="$started" -v t1="$(date +%s.%N)" -v what="$1" \
        'BEGIN { printf "%7.1f s  %s\n", t1 - t0, what }' >> "$marks"
}

record() {   # run name, [Sound] settings
    local name="$1"
    marks="$out/$name.marks"
    : > "$marks"
    # A fresh start: no log, settings, scores or progress of an earlier run.
    find . -mindepth 1 ! -name '*.dat' -exec rm -rf {} +
    printf '[Video]\nvsync = 0\n[Comforts]\nlevel_card = 0\n%s' "$2" > tundel.cfg
    parec -d rec.monitor --format=s16le --rate=44100 --channels=2 --raw > "$out/$name.raw" &
    rec_pid=$!
    started=$(date +%s.%N)
    "$build/tundel" >/dev/null 2>&1 &
    game_pid=$!
    wait_log "Running title menu."
    mark "title menu"
    sleep 4
    keys Return
    wait_log "Playing map." 1
    mark "level 0"
    sleep 2
    hold Right 0.8
    wait_log "Playing map paused or completed." 1
    mark "level 0 cleared"
    wait_log "Playing map." 2
    mark "level 1: waiting for the time to run out"
    wait_log "Playing map paused or completed." 2
    mark "level 1 lost"
    wait_log "Playing map." 3
    mark "level 1 again"
    sleep 1.5
    hold Right 0.8
    wait_log "Playing map paused or completed." 3
    mark "level 1 cleared"
    wait_log "Playing map." 4
    mark "level 2"
    sleep 2
    keys Escape
    wait_log "Running pause menu."
    mark "paused"
    sleep 1.5
    keys Return
    wait_log "Playing map." 5
    mark "resumed"
    sleep 1.5
    hold Right 0.8
    wait_log "Playing map paused or completed." 5
    mark "level 2 cleared"
    wait_log "Playing map." 6
    mark "level 3"
    sleep 4
    keys Escape
    wait_log "Running pause menu." 2
    keys Up Return Up Return
    wait_log "Running title menu." 2
    mark "title menu"
    sleep 3
    keys Escape Escape
    wait "$game_pid" || true
    game_pid=""
    sleep 0.5
    kill "$rec_pid"
    wait "$rec_pid" 2>/dev/null || true
    rec_pid=""
    "$build/sfxc" --recording "$out/$name.raw" 44100 2 > "$out/$name.txt"
    echo "== $name"
    head -1 "$out/$name.txt"
    cat "$marks"
}

runs="${SOUND_RECORDING_RUNS:-defaults music}"
for run in $runs; do
    case "$run" in
    defaults) record defaults "" ;;
    music) record music $'[Sound]\neffects = 1\n' ;;
    esac
done
