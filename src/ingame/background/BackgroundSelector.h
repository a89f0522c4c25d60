#pragma once

#include "engine/base/Color.h"

#include <memory>
#include <string_view>

namespace WendraGame {

struct Sprite;

/// Puts a picture or a plain colour behind a flat game.
namespace BackgroundSelector {

/// A level's setting: "RGB:255,0,0" or a picture's path. An empty or malformed colour is grey.
void SelectBackground(std::string_view background);
/// One of the usual pictures, at random.
void GenerateBackground();
/// A missing picture gives the default backdrop.
void SetBackgroundSprite(std::string_view spriteResPath);
void SetBackgroundSprite(std::shared_ptr<Sprite> sprite);
void SetBackgroundColor(Color color);
/// Hides the picture.
void ResetBackground();
void SetDefaultBackgroundColor();

}

}
