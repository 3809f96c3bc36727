#pragma once
// SDL started fresh for each test, the backend attached to an Input, and frames run as the
// window loop runs them: every pending event to the backend, then begin_frame.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/sdl/sdl_input_backend.h"

namespace uptilt::test {

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    backend_ = std::make_unique<SdlInputBackend>();
    backend_->set_surface(1280, 720, 1280, 720);
    input.set_backend(backend_.get());
  }
  void TearDown() override {
    input.set_backend(nullptr);
    backend_.reset();
    SDL_Quit();
  }

  void frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) backend_->handle_event(e);
    input.begin_frame(1.0f / 60.0f);
  }

  SdlInputBackend& backend() { return *backend_; }

  Input input;

 private:
  std::unique_ptr<SdlInputBackend> backend_;
};

}  // namespace uptilt::test
