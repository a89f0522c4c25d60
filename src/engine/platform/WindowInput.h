#pragma once

union SDL_Event;
struct SDL_Window;

namespace WendraGame {

/// Hands a mouse, touch, key or text event to Input, in screen pixels; ignores any other event.
void FeedInput(const SDL_Event& event, SDL_Window& window);

}
