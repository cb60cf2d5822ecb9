// The desktop's events as the game reads them: Alt+Enter is the fullscreen
// key and never an Enter, and closing the window asks the game to quit.
// Events are pushed into SDL's own queue, as the window system's would be.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/render/gl/SdlInput.h"

#include <SDL.h>

namespace {

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint16 mod) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

TEST(SdlInput, AltEnterIsTheFullscreenKeyAndAPlainEnterStaysEnter) {
    struct Step {
        const char* what;
        Uint32 type;
        SDL_Keycode sym;
        Uint16 mod;
        bool f11Down, f11Held, enterDown;
    };
    // Released after Alt: the Enter that went down as F11 comes up as F11.
    const Step steps[] = {
        {"Alt+Enter down", SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, true, true, false},
        {"Alt let go first", SDL_KEYUP, SDLK_LALT, KMOD_NONE, false, true, false},
        {"Enter up", SDL_KEYUP, SDLK_RETURN, KMOD_NONE, false, false, false},
        {"F11 down", SDL_KEYDOWN, SDLK_F11, KMOD_NONE, true, true, false},
        {"F11 up", SDL_KEYUP, SDLK_F11, KMOD_NONE, false, false, false},
        {"plain Enter", SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, false, false, true},
    };
    hvtest::TestEngine t;
    hv::SdlInput sdl;
    hv::Input in;
    for (const Step& s : steps) {
        in.beginFrame();
        SDL_Event e = keyEvent(s.type, s.sym, s.mod);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        sdl.poll(in, {1280, 720}, nullptr, nullptr);
        EXPECT_EQ(in.keyDown(hv::Key::F11), s.f11Down) << s.what;
        EXPECT_EQ(in.key(hv::Key::F11), s.f11Held) << s.what;
        EXPECT_EQ(in.keyDown(hv::Key::Enter), s.enterDown) << s.what;
    }
}

TEST(SdlInput, ClosingTheWindowAsksTheGameToQuit) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    for (SDL_Event e : {close, quit}) {
        hvtest::TestEngine t;
        hv::SdlInput sdl;
        hv::Input in;
        sdl.poll(in, {1280, 720}, nullptr, nullptr);
        ASSERT_FALSE(hv::Application::quitRequested());
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        sdl.poll(in, {1280, 720}, nullptr, nullptr);
        EXPECT_TRUE(hv::Application::quitRequested()) << "event type " << e.type;
    }
}

}  // namespace
