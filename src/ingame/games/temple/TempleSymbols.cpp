/*
 * Shows each answer of a trial over its floor tile, as a picture on a billboard or a word on a
 * plate, and plays out what follows a tap on it. The item behaviour gets the verdict, starts the
 * symbol's own animation and then hands symbol and position to the game, which moves the avatar.
 * Further steps wait until the trial's animation has finished playing. A symbol is set up with
 * SetSymbol or a word, switched on by Activate and brought back to a blank state by
 * ResetTrialObject, which also stops its tweens.
 */
#include "ingame/games/temple/TempleSymbols.h"

#include "core/sound/SoundEngine.h"
#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/canvas/RectTransform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/games/temple/TempleGame.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/motion/Pulses.h"

namespace WendraGame::templegame {

namespace {

constexpr AnimationId ANIM_CORRECT = "Correct";
constexpr AnimationId ANIM_WRONG = "Wrong";
constexpr AnimationId ANIM_RESET = "Reset";
constexpr AnimationId ANIM_FADE = "Fade";
constexpr float COLOR_SECONDS = 0.25f;
constexpr float FADE_SECONDS = 1;
constexpr float TURN_DEGREES = 270;
constexpr float TURN_SECONDS = 1.25f;
constexpr float TURN_DELAY = 0.25f;
constexpr float PUFF_LIFE = 1.5f;
constexpr float LEAST_DISABLE_DELAY = 1;
/// The plate around a word, in ems: the air beside the word and the plate's height.
constexpr float PLATE_AIR = 0.5f;
constexpr float PLATE_HEIGHT = 1.3f;
/// Where the plate's foot stands above the stone, in world units.
constexpr float PLATE_FOOT = 0.3f;

}

WENDRA_COMPONENT(TempleTrialObject);

void TempleTrialObject::Describe(Description<TempleTrialObject>& d) {
    d.Base<BaseTrialObject>();
    d.Field("symbolRenderer", &TempleTrialObject::symbolRenderer);
    d.Field("symbolBillboard", &TempleTrialObject::symbolBillboard);
    d.Field("symbolBillboardRenderer", &TempleTrialObject::symbolBillboardRenderer);
    d.Field("textHolder", &TempleTrialObject::textHolder);
    d.Field("plateBoard", &TempleTrialObject::plateBoard);
    d.Field("symbolSizeUnits", &TempleTrialObject::symbolSizeUnits);
    d.Field("billboardSize", &TempleTrialObject::billboardSize);
    d.Field("activatedColor", &TempleTrialObject::activatedColor);
    d.Field("deactivatedColor", &TempleTrialObject::deactivatedColor);
    // Registered by name so that it can be triggered from outside the code; WrongAnim does not
    // call it itself.
    d.Operation("SpawnWrongParticles", &TempleTrialObject::SpawnWrongParticles);
}

// Keeps the collider's radius and the text's colour before anything alters them: SetSymbol scales
// from the first, ResetTrialObject restores the second.
void TempleTrialObject::OnCreate() {
    TrialObject::OnCreate();
    if (symbolBillboard) billboardCollider = symbolBillboard->GetComponent<SphereCollider>();
    if (billboardCollider) colliderSize = billboardCollider->radius;
    animator = GetComponent<Animator>();
    if (text) textColor = text->color;
    SetTextEnabled(false);
}

void TempleTrialObject::SetSymbol(std::shared_ptr<Sprite> sprite, Ref<TempleGame> owner) {
    game = std::move(owner);
    if (symbolRenderer) symbolRenderer->sprite = sprite;
    if (symbolBillboardRenderer) symbolBillboardRenderer->sprite = sprite;
    float scale = 1;
    if (sprite) {
        const Vec3 size = sprite->LocalBounds().size;
        // Fits the longer side to symbolSizeUnits: at 1 unit, a sprite of 2 by 4 gets a scale of
        // 0.25. The tiny floor keeps a sprite without extent from dividing by zero, and a null
        // sprite leaves the scale at 1.
        scale = symbolSizeUnits / std::max({size.x, size.y, 0.0001f});
    }
    if (symbolRenderer) symbolRenderer->transform->SetLocalScale(Vec3(scale));
    if (symbolBillboard) symbolBillboard->SetLocalScale(Vec3(scale * billboardSize));
    // The radius is local to the scaled billboard, so dividing by the scale keeps the tap area the
    // same for small and large sprites. It starts from the stored radius, so repeated calls do not
    // add up.
    if (billboardCollider) billboardCollider->radius = colliderSize * (1 / scale) * billboardSize;
    // Set before SetShowSymbol, which applies both flags at once; a symbol still hidden by a pause
    // would otherwise stay hidden.
    isVisible = true;
    SetShowSymbol(true);
    needToFaceCamera = true;
}

// Stands the symbol at the tile's OriginalPos, not at its present position, which can differ while
// the tile moves. A null tile leaves the symbol where it is.
void TempleTrialObject::SetTile(Ref<TempleTile> value) {
    tile = std::move(value);
    if (tile) transform->SetPosition(tile->OriginalPos());
}

bool TempleTrialObject::ShowSymbol() const {
    return showSymbol;
}

void TempleTrialObject::SetShowSymbol(bool value) {
    showSymbol = value;
    ApplyVisibility();
}

void TempleTrialObject::SetIsVisible(bool value) {
    isVisible = value;
    ApplyVisibility();
}

bool TempleTrialObject::TextEnabled() const {
    return textEnabled;
}

void TempleTrialObject::SetTextEnabled(bool value) {
    textEnabled = value;
    ApplyVisibility();
}

// The setters change one flag each and then come here. Code that writes a flag directly must see
// to it that this runs afterwards, as ResetTrialObject does through SetTextEnabled.
void TempleTrialObject::ApplyVisibility() {
    // The pause hides everything; what it hid comes back as it was, so a picture symbol keeps its word hidden.
    const bool picture = showSymbol && isVisible;
    if (symbolRenderer) symbolRenderer->sceneObject->SetActive(picture);
    if (symbolBillboard) symbolBillboard->sceneObject->SetActive(picture);
    // The holder is preferred because it takes the plate along with the word; the bare text serves
    // when there is no holder.
    const Ref<SceneObject> word = textHolder ? textHolder->sceneObject : text ? text->sceneObject : nullptr;
    if (word) word->SetActive(textEnabled && isVisible);
}

Color TempleTrialObject::BillboardColor() const {
    return symbolBillboardRenderer ? symbolBillboardRenderer->color : Color::WHITE;
}

void TempleTrialObject::SetBillboardColor(Color color) {
    if (symbolBillboardRenderer) symbolBillboardRenderer->color = color;
}

void TempleTrialObject::AddClickHandler(const ItemClickListener& listener) {
    // The symbol's own object takes the clicks that robots and the guide give it.
    for (const Ref<Transform>& part : {symbolBillboard, textHolder, transform}) {
        if (!part) continue;
        // The listener is captured by value, so it stays valid after the caller's own reference is
        // gone.
        EventDispatcher::AddEventListener<MouseClickedEvent>(part->sceneObject, this,
                                                             [listener](const BaseEvent& e) { listener(e); });
    }
}

// Clears by object and event type, not by listener. It can run twice for one symbol, at the end of
// the trial and again in the reset.
void TempleTrialObject::RemoveClickHandlers() {
    for (const Ref<Transform>& part : {symbolBillboard, textHolder, transform})
        if (part) EventDispatcher::RemoveEventListeners<MouseClickedEvent>(part->sceneObject);
}

// Copies the target's own axes instead of aiming at its position, so all symbols stand parallel to
// one another. Once an answer's animation has begun this must stay off, or it would overwrite the
// billboard's turn.
void TempleTrialObject::UpdateBillboard(const Transform& target) {
    if (!needToFaceCamera) return;
    const Quat facing = Math::LookRotation(target.Forward(), target.Up());
    if (symbolBillboard) symbolBillboard->SetRotation(facing);
    if (textHolder) textHolder->SetRotation(facing);
}

// Auto-sizing and wrapping go off and the font size goes in before the width is measured, since
// each of them would change it. At size 0.4 a word 2 units wide gets a plate of 2 + 0.2 = 2.2 by
// 0.52.
void TempleTrialObject::FitPlate(float fontSize) {
    if (!text || !textHolder) return;
    text->autoSize = false;
    text->wordWrapping = false;
    text->fontSize = fontSize;
    const Vec2 plate(text->PreferredWidth() + PLATE_AIR * fontSize, PLATE_HEIGHT * fontSize);
    if (text->rectTransform) text->rectTransform->SetSizeDelta(plate);
    if (plateBoard) plateBoard->size = plate;
    if (const Ref<BoxCollider> collider = textHolder->GetComponent<BoxCollider>())
        collider->size = {plate.x, plate.y, collider->size.z};
    const Vec3 at = textHolder->LocalPosition();
    // Raises the centre by half the height, so the foot stays at the same level for every font
    // size: 0.3 + 0.26 = 0.56 for that plate.
    textHolder->SetLocalPosition({at.x, PLATE_FOOT + plate.y / 2, at.z});
}

void TempleTrialObject::SetClickable(bool clickable) {
    GameObjectExtensions::SetClickable(sceneObject, clickable);
    for (const Ref<Transform>& part : {symbolBillboard, textHolder})
        if (part) GameObjectExtensions::SetClickable(part->sceneObject, clickable);
}

void TempleTrialObject::SetHoverPulse(bool enabled) {
    for (const Ref<Transform>& part : {symbolBillboard, textHolder})
        if (part)
            if (const Ref<HoverPulse> pulse = part->GetComponent<HoverPulse>()) pulse->SetEnabled(enabled);
}

void TempleTrialObject::Activate() {
    sceneObject->SetActive(true);
    SetClickable(true);
    SetHoverPulse(true);
    SetBillboardColor(activatedColor);
    // Picks the picture or the word, undoing the picture that SetSymbol switched on.
    // SetTextEnabled must therefore have been called before Activate.
    SetShowSymbol(!TextEnabled());
}

void TempleTrialObject::Deactivate() {
    SetClickable(false);
    SetShowSymbol(false);
    BaseTrialObject::Deactivate();
}

// Unlike Deactivate, this leaves the symbol in view, only tinted and deaf to taps.
void TempleTrialObject::Disable() {
    SetClickable(false);
    SetHoverPulse(false);
    SetBillboardColor(deactivatedColor);
}

void TempleTrialObject::CorrectAnim(Color color) {
    if (animator) animator->SetTrigger(ANIM_CORRECT);
    needToFaceCamera = false;
    if (!TextEnabled() || !text) return;
    // The word takes the colour in 0.25 seconds, keeping its alpha, and then fades out over
    // another second. The second tween replaces the first in textTween, so one Stop in the reset
    // ends whichever is running.
    textTween = TweenColor(text, Color{color.r, color.g, color.b, text->color.a}, COLOR_SECONDS).OnComplete([this] {
        if (text) textTween = TweenAlpha(text, 0.0f, FADE_SECONDS);
    });
}

void TempleTrialObject::WrongAnim(Color color) {
    if (animator) animator->SetTrigger(ANIM_WRONG);
    needToFaceCamera = false;
    // A wrong word only changes colour and stays readable; the turn below is for pictures.
    if (TextEnabled() && text) {
        textTween = TweenColor(text, Color{color.r, color.g, color.b, text->color.a}, COLOR_SECONDS);
        return;
    }
    if (symbolBillboard)
        rotationTween = TweenLocalRotation(symbolBillboard, {0, 0, TURN_DEGREES}, TURN_SECONDS)
                            .Relative()
                            .Delay(TURN_DELAY)
                            .Ease(Ease::BackInOut);
}

void TempleTrialObject::SpawnWrongParticles() {
    // The game is known only once SetSymbol has been called; before that there is no puff.
    if (!game || !game->smokePuffTemplate || !symbolBillboard) return;
    const Ref<SceneObject> puff =
        Clone(game->smokePuffTemplate, symbolBillboard->Position(), game->smokePuffTemplate->transform->Rotation());
    puff->SetActive(true);
    if (const Ref<ParticleSystem> particles = puff->GetComponentInChildren<ParticleSystem>()) {
        particles->loop = false;
        particles->Play();
    }
    Destroy(puff, PUFF_LIFE);
    if (game->smokePuffSound && SoundEngine::HasInstance())
        SoundEngine::Instance()->Play(game->smokePuffSound, 1, Random::Range(0.9f, 1.1f));
}

void TempleTrialObject::StopRotationAnim() {
    rotationTween.Stop();
    rotationTween = {};
}

// Leaves isVisible and the billboard's tint alone, since SetSymbol and Activate set them anew.
void TempleTrialObject::ResetTrialObject() {
    if (animator) {
        animator->SetEnabled(true);
        animator->SetTrigger(ANIM_RESET);
    }
    // The tweens must stop before the angles and the colour are put back, or a running one would
    // write over them.
    textTween.Stop();
    StopRotationAnim();
    if (symbolBillboard) symbolBillboard->SetLocalEulerAngles(Vec3(0));
    if (symbolRenderer) symbolRenderer->sprite = nullptr;
    if (symbolBillboardRenderer) symbolBillboardRenderer->sprite = nullptr;
    showSymbol = false;
    tile = nullptr;
    needToFaceCamera = true;
    SetTextEnabled(false);
    if (text) {
        text->text.clear();
        text->color = textColor;
    }
    RemoveClickHandlers();
    SetHoverPulse(false);
    ClearAnswer();
    TrialObject::ResetTrialObject();
    sceneObject->SetActive(false);
}

WENDRA_COMPONENT(TempleSymbolFadeOut);

// Chooses the label that SetAlpha will change, so it has to run first, and returns the alpha to
// start from. The target is left out, as CorrectAnim fades its word; a picture gets only the
// animator's trigger.
float TempleSymbolFadeOut::BeginFade(bool) {
    fadingText = nullptr;
    const Ref<TempleTrialObject> symbol = GetComponent<TempleTrialObject>();
    if (!symbol || symbol->IsTarget()) return 1;
    if (const Ref<Animator> animator = GetComponent<Animator>()) animator->SetTrigger(ANIM_FADE);
    if (symbol->TextEnabled()) fadingText = symbol->text;
    return fadingText ? fadingText->color.a : 1;
}

void TempleSymbolFadeOut::SetAlpha(float alpha) {
    if (fadingText) fadingText->color.a = alpha;
}

WENDRA_COMPONENT(TempleGameItemBehaviour);

void TempleGameItemBehaviour::Describe(Description<TempleGameItemBehaviour>& d) {
    d.Base<BaseItemBehaviour>();
    d.Field("correctColor", &TempleGameItemBehaviour::correctColor);
    d.Field("wrongColor", &TempleGameItemBehaviour::wrongColor);
}

void TempleGameItemBehaviour::OnCreate() {
    BaseItemBehaviour::OnCreate();
    templeGame = baseModule.As<TempleGame>();
}

// An item without a TempleTrialObject gets only the base handling. The avatar is sent to the
// tile's present position, or to the symbol's own place when it has no tile.
void TempleGameItemBehaviour::CorrectItemClicked(Ref<SceneObject> gameItem) {
    BaseItemBehaviour::CorrectItemClicked(gameItem);
    const Ref<TempleTrialObject> symbol = gameItem ? gameItem->GetComponent<TempleTrialObject>() : nullptr;
    if (!symbol || !templeGame) return;
    symbol->CorrectAnim(correctColor);
    const Vec3 at = symbol->Tile() ? symbol->Tile()->transform->Position() : symbol->transform->Position();
    templeGame->PlayCorrectAnswerAnim(symbol, at);
}

void TempleGameItemBehaviour::WrongItemClicked(Ref<SceneObject> gameItem) {
    BaseItemBehaviour::WrongItemClicked(gameItem);
    const Ref<TempleTrialObject> symbol = gameItem ? gameItem->GetComponent<TempleTrialObject>() : nullptr;
    if (!symbol || !templeGame) return;
    symbol->WrongAnim(wrongColor);
    // WrongAnim colours only the word, so the billboard is tinted here.
    symbol->SetBillboardColor(wrongColor);
    const Ref<TempleTile> tile = symbol->Tile();
    const Vec3 at = tile ? tile->transform->Position() : symbol->transform->Position();
    templeGame->PlayWrongAnswerAnim(symbol, at, tile);
}

// Raises short delays to one second, so 0.3 becomes 1 while 2 stays 2, which leaves the answer's
// animation time to be seen.
void TempleGameItemBehaviour::DisableTrialItem(Ref<SceneObject> itemObject, float fadeTime, float delay) {
    BaseItemBehaviour::DisableTrialItem(itemObject, fadeTime, std::max(delay, LEAST_DISABLE_DELAY));
}

Routine TempleGameItemBehaviour::EnableItemsAfterDelay(float delay) {
    if (delay > 0) co_await Seconds(delay);
    while (baseModule->trialBehaviour()->trialAnimPlaying)
        co_await NextFrame();
    // Passes zero because the delay has already been waited out above.
    co_await BaseItemBehaviour::EnableItemsAfterDelay(0);
}

void TempleGameItemBehaviour::ScheduleForceCorrectAfterWrong() {
    StartRoutine(ForceCorrectAfterWrong());
}

// The set wait is a minimum: if the animation outlasts it, the next step is held back, frame by
// frame, until it ends.
Routine TempleGameItemBehaviour::ForceCorrectAfterWrong() {
    co_await Seconds(GameSettings::generalSettings.defaultWaitAfterWrong);
    while (baseModule->trialBehaviour()->trialAnimPlaying)
        co_await NextFrame();
    AfterWrongAnswersFaded();
}

WENDRA_COMPONENT(TempleGameTrialBehaviour);

void TempleGameTrialBehaviour::OnCreate() {
    BaseTrialBehaviour::OnCreate();
    templeGame = baseModule.As<TempleGame>();
}

// The handlers go before the base class ends the trial, so that a late tap finds no listener on
// the symbols.
void TempleGameTrialBehaviour::EndTrial() {
    if (templeGame)
        for (const Ref<TempleTrialObject>& symbol : templeGame->TrialSymbols())
            if (symbol) symbol->RemoveClickHandlers();
    BaseTrialBehaviour::EndTrial();
    if (templeGame) templeGame->SetBannerVisible(false);
}

Routine TempleGameTrialBehaviour::PlayTrialEndAnimationRoutine() {
    co_await BaseTrialBehaviour::PlayTrialEndAnimationRoutine();
    // The result is read after the base animation has finished. Only a canceled trial moves the
    // floor from here, and the routine then lasts until the tiles are done.
    if (templeGame && baseModule->trialResult() == TrialResult::Canceled) co_await templeGame->AnimateFloorTiles(0);
}

}
