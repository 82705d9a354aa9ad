// Keyboard: SDL events into a table indexed by DirectInput scan codes, and window messages.
#include <array>

#include "gfx_internal.h"

namespace {

// One SDL key and the DirectInput code it reads as. Several SDL keys may share a code:
// SDL_SCANCODE_BACKSLASH and SDL_SCANCODE_NONUSHASH both give 43.
struct KeyPair {
    SDL_Scancode sdl;
    uint8_t code;  // DirectInput scan code
};

// SDL's scancodes (USB usage ids) against the DirectInput keyboard scan codes.
constexpr KeyPair kKeyPairs[] = {
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_1, 2}, {SDL_SCANCODE_2, 3}, {SDL_SCANCODE_3, 4}, {SDL_SCANCODE_4, 5}, {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7}, {SDL_SCANCODE_7, 8}, {SDL_SCANCODE_8, 9}, {SDL_SCANCODE_9, 10}, {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_MINUS, 12}, {SDL_SCANCODE_EQUALS, 13}, {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16}, {SDL_SCANCODE_W, 17}, {SDL_SCANCODE_E, 18}, {SDL_SCANCODE_R, 19}, {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21}, {SDL_SCANCODE_U, 22}, {SDL_SCANCODE_I, 23}, {SDL_SCANCODE_O, 24}, {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_LEFTBRACKET, 26}, {SDL_SCANCODE_RIGHTBRACKET, 27}, {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_A, 30}, {SDL_SCANCODE_S, 31}, {SDL_SCANCODE_D, 32}, {SDL_SCANCODE_F, 33}, {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35}, {SDL_SCANCODE_J, 36}, {SDL_SCANCODE_K, 37}, {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39}, {SDL_SCANCODE_APOSTROPHE, 40}, {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_LSHIFT, 42}, {SDL_SCANCODE_BACKSLASH, 43}, {SDL_SCANCODE_NONUSHASH, 43},
    {SDL_SCANCODE_Z, 44}, {SDL_SCANCODE_X, 45}, {SDL_SCANCODE_C, 46}, {SDL_SCANCODE_V, 47}, {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49}, {SDL_SCANCODE_M, 50}, {SDL_SCANCODE_COMMA, 51}, {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53}, {SDL_SCANCODE_RSHIFT, 54}, {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_LALT, 56}, {SDL_SCANCODE_SPACE, 57}, {SDL_SCANCODE_CAPSLOCK, 58},
    {SDL_SCANCODE_F1, 59}, {SDL_SCANCODE_F2, 60}, {SDL_SCANCODE_F3, 61}, {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63}, {SDL_SCANCODE_F6, 64}, {SDL_SCANCODE_F7, 65}, {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67}, {SDL_SCANCODE_F10, 68}, {SDL_SCANCODE_NUMLOCKCLEAR, 69}, {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_KP_7, 71}, {SDL_SCANCODE_KP_8, 72}, {SDL_SCANCODE_KP_9, 73}, {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, 75}, {SDL_SCANCODE_KP_5, 76}, {SDL_SCANCODE_KP_6, 77}, {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79}, {SDL_SCANCODE_KP_2, 80}, {SDL_SCANCODE_KP_3, 81}, {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83}, {SDL_SCANCODE_NONUSBACKSLASH, 86}, {SDL_SCANCODE_F11, 87},
    {SDL_SCANCODE_F12, 88}, {SDL_SCANCODE_F13, 100}, {SDL_SCANCODE_F14, 101}, {SDL_SCANCODE_F15, 102},
    {SDL_SCANCODE_INTERNATIONAL2, 112}, {SDL_SCANCODE_INTERNATIONAL1, 115}, {SDL_SCANCODE_INTERNATIONAL4, 121},
    {SDL_SCANCODE_INTERNATIONAL5, 123}, {SDL_SCANCODE_INTERNATIONAL3, 125}, {SDL_SCANCODE_KP_EQUALS, 141},
    {SDL_SCANCODE_AUDIOPREV, 144}, {SDL_SCANCODE_AUDIONEXT, 153}, {SDL_SCANCODE_KP_ENTER, 156},
    {SDL_SCANCODE_RCTRL, 157}, {SDL_SCANCODE_MUTE, 160}, {SDL_SCANCODE_CALCULATOR, 161},
    {SDL_SCANCODE_AUDIOPLAY, 162}, {SDL_SCANCODE_AUDIOSTOP, 164}, {SDL_SCANCODE_VOLUMEDOWN, 174},
    {SDL_SCANCODE_VOLUMEUP, 176}, {SDL_SCANCODE_AC_HOME, 178}, {SDL_SCANCODE_KP_COMMA, 179},
    {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_PRINTSCREEN, 183}, {SDL_SCANCODE_RALT, 184},
    {SDL_SCANCODE_PAUSE, 197}, {SDL_SCANCODE_HOME, 199}, {SDL_SCANCODE_UP, 200}, {SDL_SCANCODE_PAGEUP, 201},
    {SDL_SCANCODE_LEFT, 203}, {SDL_SCANCODE_RIGHT, 205}, {SDL_SCANCODE_END, 207}, {SDL_SCANCODE_DOWN, 208},
    {SDL_SCANCODE_PAGEDOWN, 209}, {SDL_SCANCODE_INSERT, 210}, {SDL_SCANCODE_DELETE, 211},
    {SDL_SCANCODE_LGUI, 219}, {SDL_SCANCODE_RGUI, 220}, {SDL_SCANCODE_APPLICATION, 221},
    {SDL_SCANCODE_POWER, 222}, {SDL_SCANCODE_SLEEP, 223}, {SDL_SCANCODE_AC_SEARCH, 229},
    {SDL_SCANCODE_AC_BOOKMARKS, 230}, {SDL_SCANCODE_AC_REFRESH, 231}, {SDL_SCANCODE_AC_STOP, 232},
    {SDL_SCANCODE_AC_FORWARD, 233}, {SDL_SCANCODE_AC_BACK, 234}, {SDL_SCANCODE_COMPUTER, 235},
    {SDL_SCANCODE_MAIL, 236}, {SDL_SCANCODE_MEDIASELECT, 237},
};

// DirectInput code of every SDL scancode, 0 for the keys it has none for.
const std::array<uint8_t, SDL_NUM_SCANCODES>& scan_codes() {
    // Built once, on first use, from kKeyPairs. Every SDL scancode not in the pairs keeps 0, which
    // key_event treats as no key.
    static const auto table = [] {
        std::array<uint8_t, SDL_NUM_SCANCODES> t{};
        for (const auto& pair : kKeyPairs) t[pair.sdl] = pair.code;
        return t;
    }();
    return table;
}

// The table as of the last poll. A key pressed and released between two polls reads
// as down until the next poll, so that a short tap is not lost.
int g_keys[256] = {};
// Set for a key that went down during the current poll. A release within the same poll then only
// marks g_release_pending instead of clearing g_keys.
bool g_pressed_in_poll[256] = {};
// Releases held back until the start of the next poll_events, which clears the key then.
bool g_release_pending[256] = {};

// Keeps the table index inside SDL's range, answering 0 for any scancode outside it.
int scan_code_of(SDL_Scancode sdl) { return (sdl >= 0 && sdl < SDL_NUM_SCANCODES) ? scan_codes()[sdl] : 0; }

// Tracing a tap of A (code 30) within one frame: the down event sets g_keys[30] = 1 and marks it
// pressed in this poll, and the up event in the same poll only sets the pending release. The
// program reads 1 until the next poll_events clears it. A key held across a poll is no longer
// marked, so its release clears it at once.
void key_event(const SDL_KeyboardEvent& event) {
    int code = scan_code_of(event.keysym.scancode);
    if (code == 0) return;
    if (event.type == SDL_KEYDOWN) {
        g_keys[code] = 1;
        g_pressed_in_poll[code] = true;
        // A new press cancels a release still pending from earlier in this poll, so down, up, down
        // leaves the key down.
        g_release_pending[code] = false;
    } else if (g_pressed_in_poll[code]) {
        g_release_pending[code] = true;
    } else {
        g_keys[code] = 0;
    }
}

#ifdef TL_EARLY
// The early runtime reads the keyboard afresh at every query while its window has the focus.
int current_key_state(int scancode) {
    // Without the focus it answers from the table as of the last poll.
    if (!gfx_window_focused()) return g_keys[scancode];
    SDL_PumpEvents();
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    // Every SDL key mapped to the code counts, so code 43 reads as down when either of its two
    // keys is.
    for (const auto& pair : kKeyPairs)
        if (pair.code == scancode && state[pair.sdl]) return 1;
    return 0;
}
#else
int current_key_state(int scancode) { return g_keys[scancode]; }
#endif

}  // namespace

// Both SDL_QUIT and a close request on the window set quit. Events of any other type are ignored.
void handle_event(const SDL_Event& event, PollResult& result) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key_event(event.key);
        break;
    case SDL_QUIT:
        result.quit = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) result.quit = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) result.focus_lost = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) result.focus_gained = true;
        break;
    default:
        break;
    }
}

// The order matters: releases held back by the previous poll are applied, and the per-poll marks
// reset, before the queue is drained. As a result, a tap stays visible until the following poll.
PollResult poll_events() {
    for (int i = 0; i < 256; ++i) {
        if (g_release_pending[i]) g_keys[i] = 0;
        g_release_pending[i] = false;
        g_pressed_in_poll[i] = false;
    }
    PollResult result;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle_event(event, result);
    return result;
}

// Codes from kKeyPairs: 1 is Escape, 56 and 184 are the left and right Alt, and 62 is F4.
bool exit_keys_down() { return g_keys[1] || ((g_keys[56] || g_keys[184]) && g_keys[62]); }

// Pending releases and marks are dropped too, so nothing from before this call changes what the
// next poll does.
void clear_keys() {
    for (int i = 0; i < 256; ++i) {
        g_keys[i] = 0;
        g_pressed_in_poll[i] = false;
        g_release_pending[i] = false;
    }
}

// The range check keeps both current_key_state variants' lookups inside 0..255.
int key_down(int scancode) {
    if (scancode < 0 || scancode > 255) return 0;
    return current_key_state(scancode);
}

// Writes only the table; a release still pending for this key will clear it at the next
// poll_events.
void set_key_state(int scancode, int down) {
    if (scancode >= 0 && scancode < 256) g_keys[scancode] = down ? 1 : 0;
}

// Needs a window, because the event goes through SDL's queue and is only seen by the next
// poll_events. SDL_PushEvent returns 1 when the event is queued and 0 when it is filtered, so only
// a queued event counts as success.
bool inject_key_event(const char* key_name, bool down) {
    SDL_Scancode sdl = SDL_GetScancodeFromName(key_name);
    if (sdl == SDL_SCANCODE_UNKNOWN || !gfx_renderer()) return false;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = sdl;
    event.key.keysym.sym = SDL_GetKeyFromScancode(sdl);
    return SDL_PushEvent(&event) == 1;
}

// Queues SDL_QUIT, which handle_event turns into quit at the next poll.
bool inject_window_close() {
    if (!gfx_renderer()) return false;
    SDL_Event event{};
    event.type = SDL_QUIT;
    return SDL_PushEvent(&event) == 1;
}
