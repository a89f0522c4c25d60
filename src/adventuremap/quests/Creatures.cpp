/*
 * Moves the quest creatures of the adventure map and plays their hunts and fights. The walker
 * drives a navigation agent, either wandering or following. The hunter steers the walker by
 * setting its target and follow flag in each frame until the prey is near enough, then raises an
 * event. A fighter on the same object holds back the hunter's next prey while its blows last.
 * Other map objects are saved by identifier and looked up again on loading. The playful animal
 * stands apart from these: it is a small state machine that drives an agent and an animator of its
 * own.
 */
#include "adventuremap/quests/Creatures.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/MapCamera.h"
#include "adventuremap/MapSerialization.h"
#include "adventuremap/NavMeshSpace.h"
#include "adventuremap/quests/QuestObjects.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "ingame/EventScheduler.h"
#include "ui/conversation/ConversationSystem.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(WalkAroundQuest);
WENDRA_COMPONENT(HuntAI);
WENDRA_COMPONENT(FightAI);
WENDRA_COMPONENT(StartAnimQuest);
WENDRA_COMPONENT(AnimalAI);

namespace {

constexpr AnimationId PARAM_SPEED("Speed");
constexpr AnimationId LOCOMOTION("Locomotion");
constexpr AnimationId IDLE("A_idle");
constexpr AnimationId PLAY("A_play");

// Height is left out, so a creature on a slope is not counted as farther away. The result is
// squared and must be compared with a squared distance.
float FlatDistanceSquared(Vec3 a, Vec3 b) {
    const Vec3 apart = a - b;
    return apart.x * apart.x + apart.z * apart.z;
}

// Viewport coordinates run from 0 to 1 across the screen, and a positive z lies in front of the
// camera. Without a map or camera nothing counts as in view, so wandering creatures stay where
// they are.
bool InMapCameraView(Vec3 point) {
    const AdventureMap* map = AdventureMap::Instance();
    const Ref<Camera> camera = map ? map->MapCamera() : nullptr;
    if (!camera) return false;
    const Vec3 view = camera->WorldToViewportPoint(point);
    return view.z > 0 && view.x >= 0 && view.x <= 1 && view.y >= 0 && view.y <= 1;
}

void SetClickable(const Component& creature, bool enabled) {
    if (const Ref<MapObjectClickable> clickable = creature.GetComponent<MapObjectClickable>())
        clickable->SetEnabled(enabled);
}

// Gives 0 for no object, and FindOnMap turns 0 back into none, so an empty reference survives
// saving and loading.
int32_t IdOf(const Ref<IdentifiableMapObject>& object) {
    return object ? object->mapObjectID : 0;
}

Ref<IdentifiableMapObject> FindOnMap(int32_t id) {
    const AdventureMap* map = AdventureMap::Instance();
    return map && id != 0 ? map->FindMapObjectByID(id) : nullptr;
}

}

// Walking about.

void WalkAroundQuest::Describe(Description<WalkAroundQuest>& d) {
    d.Base<SaveableScript>();
    d.Field("wake", &WalkAroundQuest::wake);
    d.Field("WalkTime", &WalkAroundQuest::WalkTime);
    d.Field("WalkRange", &WalkAroundQuest::WalkRange);
    d.Field("stopDistance", &WalkAroundQuest::stopDistance);
    d.Field("followTarget", &WalkAroundQuest::followTarget);
    d.Field("target", &WalkAroundQuest::target);
    d.Operation("WakeUp", &WalkAroundQuest::WakeUp);
    d.Operation("StartFollowing", &WalkAroundQuest::StartFollowingNamed);
    d.Operation("Sleep", &WalkAroundQuest::Sleep);
}

void WalkAroundQuest::OnEnable() {
    animController = GetComponentInChildren<Animator>(Inactive::Include);
    UpdateAnim();
    // Asked once here, so that the code run in each frame does not set a parameter the animator
    // lacks.
    hasParamSpeed = animController && animController->HasParameter(PARAM_SPEED);
}

// The callback holds a pointer to this creature, so it must be taken back if the creature goes
// while a conversation is still running.
void WalkAroundQuest::OnDestroy() {
    if (waitingForConversation && ConversationSystem::HasInstance())
        ConversationSystem::Instance()->conversationEndCallback.Remove(this, &WalkAroundQuest::OnConversationEnded);
}

// Carries the wake flag over to the navigation parts: a sleeping creature is an obstacle, a waking
// one an agent, and the two are not left on together. Setting the flag alone moves nothing until
// this has run.
void WalkAroundQuest::UpdateAnim() {
    if (const Ref<NavMeshObstacle> obstacle = GetComponentInChildren<NavMeshObstacle>(Inactive::Include))
        obstacle->SetEnabled(!wake);
    agent = GetComponentInChildren<NavMeshAgent>(Inactive::Include);
    if (agent) {
        agent->SetEnabled(wake);
        // A negative distance means that the agent keeps the stopping distance it already has.
        if (stopDistance >= 0) agent->stoppingDistance = stopDistance;
    }
    if (wake)
        if (const Ref<NavMeshSpace> space = GetComponent<NavMeshSpace>()) space->SetMakeNavMeshSpace(false, false);
}

void WalkAroundQuest::SetStopDistance(float distance) {
    stopDistance = distance;
    if (agent && distance >= 0) agent->stoppingDistance = distance;
}

void WalkAroundQuest::OnUpdate() {
    if (!agent || !agent->Enabled()) return;
    // Off the walkable ground the agent cannot be steered. Each time the timer runs out, which is
    // every 5 seconds after the first try, it is put back on the ground if there is some within 1
    // unit.
    if (!agent->IsOnNavMesh()) {
        timer -= Time::deltaTime;
        if (timer < 0) {
            timer = 5;
            if (const std::optional<NavHit> hit = Navigation::SamplePosition(transform->Position(), 1))
                agent->Warp(hit->position);
        }
        return;
    }
    // The animation gets the share of full speed: moving at 1.5 with a top speed of 3 gives 0.5. A
    // top speed of 0 gives 0 instead of a division by zero.
    if (hasParamSpeed && animController)
        animController->SetFloat(PARAM_SPEED, agent->speed > 0 ? glm::length(agent->velocity) / agent->speed : 0);
    if (followTarget) {
        Vec3 followed = transform->Position();
        // With no target the avatar is followed, and with no avatar either the creature's own
        // place stands in.
        if (target)
            followed = target->transform->Position();
        else if (const AvatarNavigator* avatar = AvatarNavigator::Instance())
            followed = avatar->transform->Position();
        // A new path is asked for only when the followed spot is more than half a unit from the
        // one last asked for. The spot itself is remembered, not the nearby ground walked to in
        // its place, so a target standing off the ground does not cause a new search in each
        // frame.
        if (glm::distance(followed, destination) > 0.5f) {
            destination = followed;
            // A followed spot off the walkable ground, as inside a pen's post, is walked to as near as it can be.
            if (!agent->SetDestination(destination))
                if (const std::optional<NavHit> near = Navigation::SamplePosition(destination, 4))
                    agent->SetDestination(near->position);
        }
        return;
    }
    timer -= Time::deltaTime;
    if (timer >= 0) return;
    // Set before the view is checked, so a creature out of sight waits a whole pause before it
    // looks again.
    timer = WalkTime + static_cast<float>(Random::Range(0, 2));
    if (!InMapCameraView(transform->Position())) return;
    // A random point within WalkRange is moved to the nearest walkable ground. If there is none,
    // only a tenth of the pause is waited: 10 seconds become 1.
    const Vec3 around = Random::InsideUnitSphere() * WalkRange + transform->Position();
    if (const std::optional<NavHit> hit = Navigation::SamplePosition(around, WalkRange))
        agent->SetDestination(hit->position);
    else
        timer *= 0.1f;
}

// The flag is set at once, but the agent starts only a second after the next conversation has
// ended, or right away when no conversation system is enabled. Further calls while awake do
// nothing, so HuntAI can call this in every frame.
void WalkAroundQuest::WakeUp() {
    if (wake) return;
    wake = true;
    timer = WalkTime;
    const Ref<ConversationSystem> talk = ConversationSystem::Instance();
    if (!talk || !talk->Enabled()) {
        UpdateAnim();
        return;
    }
    // A creature put to sleep and woken again while it waits is still registered, and a second
    // registration would call it twice.
    if (waitingForConversation) return;
    waitingForConversation = true;
    talk->conversationEndCallback.Add(this, &WalkAroundQuest::OnConversationEnded);
}

// Answers one conversation only and then takes itself off the list. The delayed UpdateAnim reads
// the flag as it is by then, so a creature sent to sleep meanwhile stays asleep.
void WalkAroundQuest::OnConversationEnded() {
    waitingForConversation = false;
    if (ConversationSystem::HasInstance())
        ConversationSystem::Instance()->conversationEndCallback.Remove(this, &WalkAroundQuest::OnConversationEnded);
    EventScheduler::Instance()->ScheduleWeakEvent(this, [this] { UpdateAnim(); }, 1);
}

// Without `update` only the flag changes, and the agent and obstacle stay as they are until the
// next UpdateAnim.
void WalkAroundQuest::Sleep(bool update) {
    wake = false;
    if (!update) return;
    if (hasParamSpeed && animController) animController->SetFloat(PARAM_SPEED, 0);
    UpdateAnim();
}

void WalkAroundQuest::StartFollowingNamed(const std::string& name) {
    const Ref<SceneObject> found = GameObjectExtensions::FindApproximate(name);
    if (!found) {
        Log::Error("Follow target {} was not found!", name);
        return;
    }
    StartFollowing(found);
}

void WalkAroundQuest::StartFollowing(Ref<SceneObject> object) {
    target = object ? object->GetComponent<IdentifiableMapObject>() : nullptr;
    if (!target) Log::Error("Follow target object {} is not an identifiable map object!", object ? object->name : "");
    WakeUp();
}

std::optional<Bytes> WalkAroundQuest::SerializeBytes() {
    ByteWriter writer;
    writer.WriteInt32(SAVE_VERSION);
    writer.WriteBool(wake);
    writer.WriteFloat(stopDistance);
    writer.WriteBool(followTarget);
    writer.WriteInt32(IdOf(target));
    return std::move(writer.bytes);
}

// Fields come in the order they were written. Records of version 0 end after the wake flag, so the
// rest is read only from version 1 on and otherwise keeps its present values.
void WalkAroundQuest::DeserializeBytes(ByteSpan bytes) {
    try {
        ByteReader reader(bytes);
        const int32_t version = reader.ReadInt32();
        wake = reader.ReadBool();
        if (version >= 1) {
            stopDistance = reader.ReadFloat();
            followTarget = reader.ReadBool();
            target = FindOnMap(reader.ReadInt32());
        }
        UpdateAnim();
    } catch (const std::exception& exception) {
        Log::Error("Reading the creature {} failed: {}", sceneObject->name, exception.what());
    }
}

// Hunting.

void HuntAI::Describe(Description<HuntAI>& d) {
    d.Base<SaveableScript>();
    d.Field("huntDistance", &HuntAI::huntDistance);
    d.Field("huntEvent", &HuntAI::huntEvent);
    d.Operation("HuntThis", &HuntAI::HuntThis);
}

void HuntAI::OnStart() {
    walker = GetComponent<WalkAroundQuest>();
    fighter = GetComponent<FightAI>();
}

// Called on the prey with the name of its hunter, and it is the hunter found by that name that
// takes this object into its queue. An unknown name, or an object that does not hunt, changes
// nothing.
void HuntAI::HuntThis(const std::string& hunterName) {
    const Ref<SceneObject> hunter = GameObjectExtensions::FindApproximate(hunterName);
    const Ref<HuntAI> hunting = hunter ? hunter->GetComponent<HuntAI>() : nullptr;
    if (hunting) hunting->StartHunting(*this);
}

void HuntAI::StartHunting(HuntAI& prey) {
    // OnStart may not have run yet when another object calls this, so the partners are looked up
    // here too.
    if (!walker) walker = GetComponent<WalkAroundQuest>();
    if (!fighter) fighter = GetComponent<FightAI>();
    // Prey is queued by identifier. One without an identifier is queued as 0, which finds nothing
    // on the map and is dropped when its turn comes.
    huntObjects.push_back(IdOf(prey.GetComponent<IdentifiableMapObject>()));
    Log::Info("{} hunts {}", sceneObject->name, prey.sceneObject->name);
    if (const Ref<NavMeshAgent> agent = GetComponentInChildren<NavMeshAgent>(Inactive::Include)) {
        stopDistanceWas = agent->stoppingDistance;
        // Half the catching distance: the hunter stops short of the prey's walkable edge, not of the prey, and must
        // still come near enough to catch it.
        agent->stoppingDistance = huntDistance * 0.5f;
    }
    SetClickable(*this, false);
}

void HuntAI::RestoreState() {
    if (const Ref<NavMeshAgent> agent = GetComponentInChildren<NavMeshAgent>(Inactive::Include))
        agent->stoppingDistance = stopDistanceWas;
    SetClickable(*this, true);
}

// Works through the queue from the front, one prey at a time. One frame picks the target and the
// frames after it walk there. The front entry stays queued until the prey is caught, so a save
// made during the chase still holds it.
void HuntAI::OnUpdate() {
    if (!walker || huntObjects.empty()) return;
    if (!currentTarget) {
        // The next prey waits until the fight with the last one is over.
        if (fighter && fighter->IsFighting()) return;
        currentTarget = FindOnMap(huntObjects.front());
        // Prey that is no longer on the map is skipped, one entry a frame.
        if (!currentTarget) {
            huntObjects.erase(huntObjects.begin());
            if (huntObjects.empty()) RestoreState();
        }
        return;
    }
    walker->target = currentTarget;
    walker->followTarget = true;
    walker->WakeUp();
    if (FlatDistanceSquared(walker->transform->Position(), currentTarget->transform->Position()) <
        huntDistance * huntDistance) {
        // Everything is cleared before the event goes out, and the caught object is kept in a
        // local for it. A listener that calls Fight sets the walker's target and switches the
        // clicks off, and clearing afterwards would undo both.
        const Ref<IdentifiableMapObject> caught = currentTarget;
        currentTarget = {};
        huntObjects.erase(huntObjects.begin());
        walker->target = {};
        RestoreState();
        huntEvent.Raise(caught);
    }
}

std::optional<Bytes> HuntAI::SerializeBytes() {
    ByteWriter writer;
    writer.WriteInt32(0);
    writer.WriteInt32(static_cast<int32_t>(huntObjects.size()));
    for (const int32_t id : huntObjects)
        writer.WriteInt32(id);
    return std::move(writer.bytes);
}

void HuntAI::DeserializeBytes(ByteSpan bytes) {
    try {
        ByteReader reader(bytes);
        reader.ReadInt32();
        // The count is checked against the bytes left before anything is made room for.
        const int32_t count = MapSerialization::ReadLength(reader);
        // Each identifier takes 4 bytes, so a count of 3 needs at least 12 left. A damaged count
        // fails here and does not ask for a huge amount of memory.
        if (static_cast<size_t>(count) > reader.Remaining() / 4)
            throw FormatException("The hunt record holds fewer identifiers than it counts");
        // Read into a local first: if reading fails halfway, the present queue stays whole.
        std::vector<int32_t> read;
        read.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            read.push_back(reader.ReadInt32());
        huntObjects = std::move(read);
    } catch (const std::exception& exception) {
        Log::Error("Reading the hunter {} failed: {}", sceneObject->name, exception.what());
    }
}

// Fighting.

void FightAI::Describe(Description<FightAI>& d) {
    d.Base<SaveableScript>();
    d.Field("fightComplete", &FightAI::fightComplete);
    d.Operation("Fight", &FightAI::Fight);
}

// Marks the fight as running before the routine starts. HuntAI asks for that mark, and
// SerializeBytes saves the opponent only while it is set.
void FightAI::Fight(Ref<IdentifiableMapObject> opponent) {
    if (!opponent) return;
    Log::Info("Fight {}", opponent->sceneObject->name);
    target = opponent;
    fighting = true;
    if (const Ref<WalkAroundQuest> walker = GetComponent<WalkAroundQuest>()) walker->target = opponent;
    SetClickable(*this, false);
    StartRoutine(FightSequence());
}

// Two passes of three blows, each 0.6 seconds long, make a fight of 3.6 seconds. Sound and
// particles belong to the opponent and come 0.3 seconds into each blow, in the middle of its time.
Routine FightAI::FightSequence() {
    const Ref<Animator> animator = GetComponentInChildren<Animator>(Inactive::Include);
    const Ref<ParticleSystem> particles =
        target ? target->GetComponentInChildren<ParticleSystem>(Inactive::Include) : nullptr;
    const Ref<AudioSource> sound = target ? target->GetComponent<AudioSource>() : nullptr;
    for (int pass = 0; pass < 2; ++pass)
        for (const char* blow : {"Attack3", "Attack2", "Attack1"}) {
            if (animator) animator->SetTrigger(blow);
            co_await Seconds(0.3);
            if (sound) sound->Play();
            if (particles) particles->Emit(10);
            co_await Seconds(0.3);
        }
    // The fighter is free again before fightComplete is raised, so listeners see the fight as over
    // and may begin another. The opponent's own quest step comes last.
    if (const Ref<WalkAroundQuest> walker = GetComponent<WalkAroundQuest>()) walker->target = {};
    SetClickable(*this, true);
    fighting = false;
    fightComplete.Raise();
    if (target)
        if (const Ref<ToggleQuest> steps = target->GetComponent<ToggleQuest>()) steps->SetQuestState(1);
}

std::optional<Bytes> FightAI::SerializeBytes() {
    ByteWriter writer;
    writer.WriteInt32(0);
    const bool running = fighting && target;
    writer.WriteBool(running);
    // The identifier is written only for a running fight, so the reader must stop after a false
    // flag.
    if (running) writer.WriteInt32(target->mapObjectID);
    return std::move(writer.bytes);
}

void FightAI::DeserializeBytes(ByteSpan bytes) {
    try {
        ByteReader reader(bytes);
        reader.ReadInt32();
        if (!reader.ReadBool()) return;
        // A fight cut short by saving starts again from its first blow. If the opponent is not
        // found there is no fight.
        if (const Ref<IdentifiableMapObject> opponent = FindOnMap(reader.ReadInt32())) Fight(opponent);
    } catch (const std::exception& exception) {
        Log::Error("Reading the fighter {} failed: {}", sceneObject->name, exception.what());
    }
}

// A figure that starts moving.

void StartAnimQuest::Describe(Description<StartAnimQuest>& d) {
    d.Base<SaveableScript>();
    d.Field("animName", &StartAnimQuest::animName);
    d.Operation("WakeUp", &StartAnimQuest::WakeUp);
}

void StartAnimQuest::OnStart() {
    Apply();
}

void StartAnimQuest::WakeUp() {
    wake = true;
    Apply();
}

// Writes the flag to the animator whether it is true or false. It runs at the start, on waking and
// after loading, so the figure shows the right state whichever of these comes last.
void StartAnimQuest::Apply() {
    if (const Ref<Animator> animator = GetComponentInChildren<Animator>(Inactive::Include))
        animator->SetBool(animName, wake);
}

std::optional<Bytes> StartAnimQuest::SerializeBytes() {
    ByteWriter writer;
    writer.WriteInt32(0);
    writer.WriteBool(wake);
    return std::move(writer.bytes);
}

void StartAnimQuest::DeserializeBytes(ByteSpan bytes) {
    try {
        ByteReader reader(bytes);
        reader.ReadInt32();
        wake = reader.ReadBool();
        Apply();
    } catch (const std::exception& exception) {
        Log::Error("Reading {} failed: {}", sceneObject->name, exception.what());
    }
}

// A playful animal.

void AnimalAI::Describe(Description<AnimalAI>& d) {
    d.Field("player", &AnimalAI::player);
    d.Field("animator", &AnimalAI::animator);
    d.Field("navMeshAgent", &AnimalAI::navMeshAgent);
    d.Operation("AnimationFinished", &AnimalAI::AnimationFinished);
}

// OnUpdate calls this in each frame of a rest, and the first check keeps the animation from
// starting over each time.
void AnimalAI::StartState(AnimationId state, const char* message) {
    if (currentState == state || !animator) return;
    Log::Info("{}", message);
    animator->CrossFade(state, 0);
    currentState = state;
    // The walk leaves its own share of speed in this parameter, so it is set back to 1 here.
    animator->SetFloat(PARAM_SPEED, 1);
}

// A standing animal keeps its present animation: walking shows only once the agent really moves.
// Until then currentState still names the rest, which OnUpdate uses to tell whether the animal has
// walked since.
void AnimalAI::UpdateMoveAnimation(float speed) {
    if (speed <= 0 || !animator || !navMeshAgent) return;
    if (!(currentState == LOCOMOTION)) {
        animator->CrossFade(LOCOMOTION, 0.1f);
        currentState = LOCOMOTION;
    }
    animator->SetFloat(PARAM_SPEED, navMeshAgent->speed > 0 ? speed / navMeshAgent->speed : 0);
}

// Being within the stopping distance is not enough: the agent must also have come to a stop or
// have no path left.
bool AnimalAI::Arrived() const {
    return navMeshAgent->RemainingDistance() <= navMeshAgent->stoppingDistance &&
           (glm::length(navMeshAgent->velocity) <= 0 || !navMeshAgent->HasPath());
}

void AnimalAI::PickMoveTarget() {
    Vec2 inside;
    // Points in the corners of the square are thrown away, which makes all headings equally
    // likely. About 79 of 100 draws are kept, so the loop seldom runs long.
    do {
        inside = Vec2(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
    } while (Math::SqrMagnitude(inside) > 1);
    const Vec3 direction = Math::Normalized(Vec3(inside.x, transform->Position().y, inside.y));
    const float distance = static_cast<float>(random.Range(5, 10));
    // If no walkable ground is found nothing changes, and OnUpdate tries another point in a later
    // frame for as long as Arrived holds.
    if (const std::optional<NavHit> hit =
            Navigation::SamplePosition(transform->Position() + direction * distance, distance)) {
        navMeshAgent->SetDestination(hit->position);
        navMeshAgent->isStopped = false;
    }
}

void AnimalAI::OnUpdate() {
    if (!navMeshAgent || !animator) return;
    // One timer serves all the states: it limits a rest, a spell of walking and a game with the
    // player, and it may run below 0 while a walk is being finished.
    actionTimer -= Time::deltaTime;
    const float speed = glm::length(navMeshAgent->velocity);
    switch (moveState) {
    case MoveState::Idle:
    case MoveState::Action: {
        const bool idle = moveState == MoveState::Idle;
        StartState(idle ? IDLE : PLAY, idle ? "start idling" : "start playing");
        if (actionTimer <= 0) {
            Log::Info("{}", idle ? "stop idling" : "stop playing");
            moveState = MoveState::Moving;
            actionTimer = static_cast<float>(random.Range(3, 6));
        }
        break;
    }
    case MoveState::Moving:
        UpdateMoveAnimation(speed);
        if (Arrived()) {
            // The animal walks from point to point until the timer has run out, and rests only on
            // arriving. The check of the animation makes sure that it has walked since its last
            // rest. It then idles or plays with equal chance for 2 to 5 seconds.
            if (currentState == LOCOMOTION && actionTimer <= 0) {
                moveState = random.Value() < 0.5f ? MoveState::Idle : MoveState::Action;
                actionTimer = random.Range(2.0f, 5.0f);
            } else {
                PickMoveTarget();
            }
        }
        break;
    case MoveState::PlayingWithPlayer:
        // Once it plays, nothing more is done here, and AnimationFinished decides when the game
        // ends.
        if (currentState == PLAY || !player) break;
        if (speed > 0) UpdateMoveAnimation(speed);
        if (speed <= 0 && navMeshAgent->RemainingDistance() <= navMeshAgent->stoppingDistance) {
            const Vec3 toPlayer = player->Position() - transform->Position();
            // Within 1 unit of the player it turns to them and plays. Otherwise it walks to a spot
            // 0.8 short of them, which lies inside that limit, so arriving beside a player who
            // stands still leads to playing.
            if (Math::SqrMagnitude(toPlayer) <= 1) {
                Vec3 flat = toPlayer;
                flat.y = 0;
                if (Math::SqrMagnitude(flat) > 0) transform->SetRotation(Math::LookRotation(flat));
                animator->CrossFade(PLAY, 0);
                currentState = PLAY;
                animator->SetFloat(PARAM_SPEED, 1);
                actionTimer = 5;
            } else {
                navMeshAgent->SetDestination(player->Position() - Math::Normalized(toPlayer) * 0.8f);
            }
        }
        break;
    }
}

// Ends the game only between rounds, so no round is cut off. With the 5 seconds set in OnUpdate
// and a call every 2 seconds, the timer stands at 3, then 1, then -1: two repeats, and the third
// call sends the animal walking.
void AnimalAI::AnimationFinished() {
    if (moveState != MoveState::PlayingWithPlayer || !animator) return;
    if (actionTimer <= 0) {
        moveState = MoveState::Moving;
        actionTimer = static_cast<float>(random.Range(3, 6));
    } else {
        animator->Play(PLAY);
    }
}

}
