/*
 * Feeds hand-made SDL events to the translator and compares the input events and window notices
 * that come out. The translator remembers between events whether a pointer is held and whether the
 * game is paused, so the order of the events in a test is part of what it checks. Positions go
 * from window points, with y down, to canvas pixels, with y up. The fixture's two output lists
 * keep growing over a test, so expectations cover everything fed so far.
 */
#include "engine/backends/sdl/SdlEventTranslator.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectAt(const InputEvent& event, const Vector2& expected) {
    EXPECT_NEAR(event.position.x, expected.x, 1e-3f);
    EXPECT_NEAR(event.position.y, expected.y, 1e-3f);
}

// SDL_Event is a union, so motion and button events must be filled through their own member. The
// event is zeroed first, leaving the fields not set here at 0.
SDL_Event Mouse(Uint32 type, int32_t x, int32_t y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// A 1000 x 960 window: the canvas is 540 x 960 points at x 230, half a screen pixel per point.
class SdlEventTranslatorTest : public ::testing::Test {
protected:
    // Translation appends to both lists, and one event may add to either of them or to neither.
    void Feed(const SDL_Event& event) { translator.Translate(event, layout, input, notices); }

    // Tests assert on this list before indexing into input, so a missing event fails cleanly
    // instead of reading past the end.
    std::vector<InputEvent::Kind> Kinds() const {
        std::vector<InputEvent::Kind> kinds;
        for (const InputEvent& e : input)
            kinds.push_back(e.kind);
        return kinds;
    }

    // The 1080 x 1920 canvas fits at half size, and (1000 - 540) / 2 leaves a bar of 230 on each
    // side. A window point therefore becomes x = (wx - 230) x 2 and y = 1920 - wy x 2; for example
    // (500, 480) becomes (540, 960).
    WindowLayout layout{1000, 960, 1080, 1920};
    SdlEventTranslator translator;
    std::vector<InputEvent> input;
    std::vector<WindowNotice> notices;
};

using Kind = InputEvent::Kind;

}  // namespace

TEST_F(SdlEventTranslatorTest, MakesALeftClickATapInScreenPixels) {
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 500, 480));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 500, 480));
    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::PointerDown, Kind::PointerUp}));
    ExpectAt(input[0], {540, 960});
    ExpectAt(input[1], {540, 960});
}

TEST_F(SdlEventTranslatorTest, IgnoresPressesInTheBarsAndOtherButtons) {
    // x 100 lies in the left bar, which ends at 230. The press starts nothing, so moving onto the
    // canvas and releasing there must not produce a drag or a tap.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 480));
    Feed(Mouse(SDL_MOUSEMOTION, 500, 480));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 500, 480));
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 500, 480, SDL_BUTTON_RIGHT));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 500, 480, SDL_BUTTON_RIGHT));
    EXPECT_TRUE(input.empty());
    EXPECT_FALSE(translator.PointerHeld());
}

TEST_F(SdlEventTranslatorTest, FollowsADragOnlyWhileHeldAndKeepsItOnTheCanvas) {
    // No button is down yet, so this movement leaves no event; five events go in and four come
    // out.
    Feed(Mouse(SDL_MOUSEMOTION, 400, 400));
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 400, 480));
    Feed(Mouse(SDL_MOUSEMOTION, 300, 480));
    // Outside the canvas the position is clamped: x would be (900 - 230) x 2 = 1340 and becomes
    // 1080, while y is 1920 - 20 = 1900. The release at y -20 would give 1960 and becomes 1920.
    Feed(Mouse(SDL_MOUSEMOTION, 900, 10));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 950, -20));
    ASSERT_EQ(Kinds(),
              (std::vector<Kind>{Kind::PointerDown, Kind::PointerMove, Kind::PointerMove, Kind::PointerUp}));
    ExpectAt(input[0], {340, 960});
    ExpectAt(input[1], {140, 960});
    ExpectAt(input[2], {1080, 1900});
    ExpectAt(input[3], {1080, 1920});
}

TEST_F(SdlEventTranslatorTest, MapsTheKeysTheGameUsesAndDropsRepeats) {
    Feed(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Feed(Key(SDL_KEYDOWN, SDLK_ESCAPE, 1));
    Feed(Key(SDL_KEYUP, SDLK_ESCAPE));
    // Left shift has no mapping and is dropped without an event, so Escape's down and up are the
    // whole result.
    Feed(Key(SDL_KEYDOWN, SDLK_LSHIFT));
    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::KeyDown, Kind::KeyUp}));
    EXPECT_EQ(input[0].key, KeyCode::Escape);

    // Several SDL keys may share one game key, as back with Escape and keypad enter with Return.
    // The first and last letters and digits check both ends of their ranges, and Tab stands for a
    // key with no mapping.
    const struct {
        SDL_Keycode sdl;
        KeyCode key;
    } keys[] = {{SDLK_AC_BACK, KeyCode::Escape},
                {SDLK_a, KeyCode::A},
                {SDLK_p, KeyCode::P},
                {SDLK_z, KeyCode::Z},
                {SDLK_0, KeyCode::Alpha0},
                {SDLK_9, KeyCode::Alpha9},
                {SDLK_RETURN, KeyCode::Return},
                {SDLK_KP_ENTER, KeyCode::Return},
                {SDLK_SPACE, KeyCode::Space},
                {SDLK_F1, KeyCode::F1},
                {SDLK_F12, KeyCode::F12},
                {SDLK_TAB, KeyCode::None}};
    for (const auto& k : keys)
        EXPECT_EQ(SdlEventTranslator::KeyFromSdl(k.sdl), k.key) << SDL_GetKeyName(k.sdl);
}

TEST_F(SdlEventTranslatorTest, ReportsFocusAndPausesOnceAcrossMinimiseAndRestore) {
    Feed(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Feed(Window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(translator.Paused());
    // A repeated minimise or restore changes no state and must not send a second notice: seven
    // window events and the quit give five notices.
    Feed(Window(SDL_WINDOWEVENT_MINIMIZED));
    Feed(Window(SDL_WINDOWEVENT_RESTORED));
    Feed(Window(SDL_WINDOWEVENT_RESTORED));
    Feed(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Feed(quit);
    EXPECT_EQ(notices,
              (std::vector<WindowNotice>{WindowNotice::FocusLost, WindowNotice::Paused, WindowNotice::Resumed,
                                         WindowNotice::FocusGained, WindowNotice::Quit}));
    EXPECT_FALSE(translator.Paused());
}

TEST_F(SdlEventTranslatorTest, LiftsAHeldPointerWhenTheWindowLosesFocus) {
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 500, 480));
    Feed(Mouse(SDL_MOUSEMOTION, 520, 500));
    // The focus event carries no position, so the lift uses the last one seen: (520, 500) becomes
    // (580, 920). The real release that follows finds no held pointer and adds nothing.
    Feed(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 520, 500));
    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::PointerDown, Kind::PointerMove, Kind::PointerUp}));
    ExpectAt(input[2], {580, 920});
    EXPECT_FALSE(translator.PointerHeld());
}
