#include "scenes/gameplay/SandboxPranks.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/AssetCache.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/Text.h"
#include "game/interaction/PersistentEnableState.h"
#include "game/interaction/PickableObject.h"
#include "game/interaction/PickDropController.h"
#include "game/pranks/BananaHitCount.h"
#include "game/pranks/CollisionHandler.h"
#include "game/pranks/EventGame.h"
#include "game/pranks/FPSAttack.h"
#include "game/interaction/EnableDisableEvent.h"
#include "game/pranks/GunShooter.h"
#include "game/pranks/HitStop.h"
#include "game/pranks/MonkeyAnimatorController.h"
#include "game/pranks/MonkeyMaterialChanger.h"
#include "game/pranks/MultiCharacterSpawner.h"
#include "game/pranks/PeeController.h"
#include "game/pranks/PlayHitEffects.h"
#include "game/pranks/PopThrower.h"
#include "game/pranks/RandomCharacterSpawner.h"
#include "game/pranks/RandomVoicePlayer.h"
#include "game/pranks/SimpleBullet.h"
#include "game/state/HudFocus.h"
#include "game/state/MG_UIManager.h"
#include "scenes/characters/CharacterClips.h"
#include "scenes/characters/CharacterLook.h"
#include "scenes/characters/CharacterRig.h"
#include "scenes/common/Geometry.h"
#include "scenes/common/UiKit.h"
#include "scenes/gameplay/SandboxProps.h"
#include "scenes/gameplay/SandboxTasks.h"

namespace scenes {

using engine::GameObject;
using engine::Transform;
using namespace scenes::geo;
namespace ch = scenes::characters;

namespace {

constexpr float kMat = 0.06f;  // top of the play mat
const glm::vec4 kBanana{1.f, 0.86f, 0.2f, 1.f};

// One additive burst of `count` sparks, played on demand.
engine::ParticleSystem& Burst(GameObject& go, float seconds, engine::FloatRange life, engine::FloatRange speed,
                              engine::FloatRange size, glm::vec4 color, int count) {
    auto& ps = go.AddComponent<engine::ParticleSystem>();
    ps.main.duration = seconds;
    ps.main.loop = false;
    ps.main.playOnAwake = false;
    ps.main.startLifetime = life;
    ps.main.startSpeed = speed;
    ps.main.startSize = size;
    ps.main.startColor = color;
    ps.emission.rateOverTime = 0.f;
    ps.emission.bursts = {{0.f, count, 1, 0.01f}};
    ps.rendering.blend = engine::BlendMode::Additive;
    return ps;
}

// Stars and sparks that burst from a character hit.
GameObject& HitBurst(const std::string& name, Transform* parent, glm::vec3 at, glm::vec4 color, int count) {
    auto& go = Point(name, parent, at);
    auto& ps = Burst(go, 0.3f, {0.35f, 0.7f}, {2.f, 4.5f}, {0.06f, 0.14f}, color, count);
    ps.main.gravityModifier = 0.6f;
    ps.main.simulationSpace = engine::SimulationSpace::World;
    ps.shape.shape = engine::ParticleShape::Sphere;
    ps.shape.radius = 0.1f;
    ps.sizeOverLifetime.enabled = true;
    ps.sizeOverLifetime.endScale = 0.2f;
    go.SetActive(false);
    return go;
}

// A voice of its own per character: the chirps pitched up or down, one of
// five pitches, each made once per process.
std::vector<std::shared_ptr<engine::AudioClip>> Voice(int character) {
    const int step = character % 5;
    const float pitch = 0.75f + 0.12f * float(step);
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    for (int b = 1; b <= 4; ++b) {
        auto base = engine::SoundBank::Get("blip" + std::to_string(b));
        if (!base) continue;
        static engine::AssetCache<engine::AudioClip> cache;
        std::string key = base->name();
        engine::AppendKey(key, step);
        clips.push_back(cache.Get(key, [&] {
            std::vector<float> out;
            const double length = base->lengthSeconds() / pitch;
            const int n = int(length * base->sampleRate());
            out.resize(size_t(n));
            for (int i = 0; i < n; ++i) out[size_t(i)] = base->SampleAt(double(i) * pitch / base->sampleRate());
            return engine::AudioClip::Create(base->name() + "_v" + std::to_string(step), base->sampleRate(),
                                             std::move(out));
        }));
    }
    return clips;
}

struct Walker {
    ch::Rig rig;
    game::CollisionHandler* handler = nullptr;
};

Walker MakeWalker(const std::string& name, Transform* parent, glm::vec3 at, int lookIndex, engine::Button* bat) {
    ch::RigOptions options;
    options.controller = ch::WalkerSet(false);
    options.collider = true;
    Walker w;
    w.rig = ch::BuildHumanoid(name, parent, at, 0.f, ch::VariedLook(lookIndex), options);
    GameObject& root = *w.rig.root;
    auto& handler = root.AddComponent<game::CollisionHandler>();
    handler.animator = w.rig.animator;
    handler.particleEffcet = &HitBurst("particleEffcet", &root.transform(), {0.f, 1.3f, -0.2f},
                                       {1.f, 0.9f, 0.3f, 1.f}, 36);
    handler.particlePos = &handler.particleEffcet->transform();
    auto& sfx = root.AddComponent<engine::AudioSource>();
    sfx.playOnAwake = false;
    handler.particleEffcetAudioSource = &sfx;
    handler.hitAudio = engine::SoundBank::Get("hit");
    handler.baseBallBtn = bat;
    // Chatter on a second source, so a hit sound never cuts a word.
    auto& mouth = Point("voice", &root.transform(), {0.f, 1.5f, 0.f});
    auto& voiceSource = mouth.AddComponent<engine::AudioSource>();
    voiceSource.volume = 0.35f;
    auto& voice = mouth.AddComponent<game::RandomVoicePlayer>();
    voice.audioSource = &voiceSource;
    voice.voiceClips = Voice(lookIndex);
    voice.minDelayBetweenClips = 1.5f;
    voice.maxDelayBetweenClips = 4.f;
    w.handler = &handler;
    return w;
}

game::CharacterData Entry(const Walker& w, std::vector<glm::vec3> path, Transform* parent, float speed) {
    game::CharacterData d;
    d.name = w.rig.root->name;
    d.characterObject = w.rig.root;
    d.chAnim = w.rig.animator;
    d.collisionHandler = w.handler;
    d.moveSpeed = speed;
    d.controller = {ch::WalkerSet(false), ch::WalkerSet(true)};
    for (size_t i = 0; i < path.size(); ++i)
        d.waypoints.emplace_back(&Point(d.name + "_waypoints" + std::to_string(i), parent, path[i]).transform());
    return d;
}

void BuildRandomWalkers(Transform* root, engine::Button* bat) {
    auto& go = GameObject::Create("randomCharacterSpawner", root);
    auto& spawner = go.AddComponent<game::RandomCharacterSpawner>();
    // In from the apron on the right, across the mat, and off again towards the tug's loop.
    const std::vector<glm::vec3> path{{22.5f, 0.f, 14.f}, {19.5f, kMat, 13.f}, {17.2f, kMat, 11.8f}, {22.5f, 0.f, 9.f}};
    for (int i = 0; i < 5; ++i) {
        Walker w = MakeWalker("randomCharacters" + std::to_string(i), root, path[0], 10 + i, bat);
        w.handler->randomCharacterSpawner = &spawner;
        spawner.characters.push_back(Entry(w, path, root, 1.6f));
    }
}

void BuildGroupWalkers(Transform* root, engine::Button* bat) {
    auto& go = GameObject::Create("multiCharacterSpawner", root);
    auto& spawner = go.AddComponent<game::MultiCharacterSpawner>();
    for (int i = 0; i < 5; ++i) {
        // Side by side: each member of a pair keeps its own lane.
        const float lane = float(i % 2) * 1.1f;
        const std::vector<glm::vec3> path{{17.f + lane, 0.f, 20.f},
                                          {17.f + lane, kMat, 17.f},
                                          {16.2f + lane, kMat, 15.4f},
                                          {23.f, 0.f, 18.f + lane}};
        Walker w = MakeWalker("multiCharacters" + std::to_string(i), root, path[0], 20 + i * 3, bat);
        spawner.characters.push_back(Entry(w, path, root, 1.3f));
    }
}

// The monkey of the sandbox, on a crate, in the fur picked in the menus.
GameObject& BuildMonkey(Transform* root) {
    Box("monkeyCrate", root, {13.f, kMat + 0.25f, 9.6f}, {0.8f, 0.5f, 0.8f}, {{0.85f, 0.55f, 0.2f, 1.f}});
    ch::RigOptions options;
    options.controller = ch::MonkeySets().front();
    options.matchStride = false;
    ch::Rig rig = ch::BuildMonkey("monkey", root, {13.f, kMat + 0.5f, 9.6f}, 105.f, 0, options);
    auto& sets = rig.root->AddComponent<game::MonkeyAnimatorController>();
    sets.monkeyAnimator = rig.animator;
    sets.controllers = ch::MonkeySets();
    auto& skin = rig.root->AddComponent<game::MonkeyMaterialChanger>();
    skin.skinnedMeshRenderer = rig.bodyRenderer;
    skin.monkeyMaterials = ch::MonkeyFurMaterials();
    auto& trigger = Point("Monkey Trigger", &rig.root->transform(), {0.f, 0.5f, 0.f});
    auto& box = trigger.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {1.6f, 1.4f, 1.6f};
    return trigger;
}

// A bunch of bananas to throw, on a stand by the target.
GameObject& BuildBanana(Transform* root, glm::vec3 at) {
    auto& banana = GameObject::Create("banana", root);
    banana.transform().localPosition = at;
    for (int i = -2; i <= 2; ++i) {
        auto& seg = Sphere("bananaPiece", &banana.transform(), {0.05f * float(i), 0.012f * float(i * i), 0.f}, 0.045f,
                           {kBanana, false});
        seg.transform().localScale = {1.4f, 1.f, 1.f};
    }
    Sphere("bananaTip", &banana.transform(), {0.12f, 0.06f, 0.f}, 0.018f, {{0.35f, 0.25f, 0.1f, 1.f}, false});
    banana.layer = engine::LayerMask::NameToLayer("Pickable");
    banana.AddComponent<engine::SphereCollider>().radius = 0.1f;
    banana.AddComponent<engine::Rigidbody>().mass = 0.2f;
    auto& outline = banana.AddComponent<engine::Outline>();
    outline.outlineColor = {0.2f, 1.f, 0.3f, 1.f};
    outline.SetEnabled(false);
    banana.AddComponent<game::PickableObject>();
    return banana;
}

// A banana from the bunch for the BANANA button: thrown, it lies a while and is gone.
engine::Template LooseBananaTemplate() {
    return engine::Template("looseBanana", [](Transform* parent) -> GameObject& {
        auto& banana = BuildBanana(parent, {});
        banana.name = "looseBanana";
        engine::Ref<GameObject> self(banana);
        banana.GetComponent<game::PickableObject>()->OnDropped.AddListener([self] {
            if (self) engine::Destroy(*self, 6.f);
        });
        return banana;
    });
}

// BANANA puts a banana in the empty hands: during the banana step the one
// that counts, wherever it lies, so the player need not chase it after each
// throw; otherwise a loose one from the bunch.
void BindBananaTool(engine::Button& button, GameObject& countedBanana) {
    engine::Ref<GameObject> counted(countedBanana);
    button.onClick.AddListener([counted, loose = LooseBananaTemplate()] {
        auto& hands = game::PickDropController::Instance;
        if (!hands || hands->isHolding) return;
        GameObject* banana = counted && counted->activeInHierarchy() ? counted.get() : nullptr;
        if (!banana) banana = engine::Instantiate(loose, hands->transform().position(), hands->transform().rotation());
        if (banana) hands->TryPick(banana->GetComponent<game::PickableObject>());
    });
}

// The target stands in the sandbox from the start; the bananas, the hit
// counter, the arrow and the outline come with the banana step (the step's
// object is returned), so no banana counts before the chain asks for one.
GameObject& BuildBananaTarget(Transform* root, Transform& hud, engine::Button& bananaTool) {
    const glm::vec3 at{16.f, kMat, 8.2f};
    ch::RigOptions options;
    options.controller = ch::WalkerSet(false);
    options.collider = true;
    auto look = ch::VariedLook(4);
    look.glasses = false;  // the glasses below are a prop of their own, to knock off
    look.hat = ch::Hat::None;
    ch::Rig rig = ch::BuildHumanoid("hitCharacter", root, at, 180.f, look, options);
    GameObject& target = *rig.root;
    auto& outline = target.AddComponent<engine::Outline>();
    outline.outlineColor = {0.2f, 1.f, 0.3f, 1.f};
    outline.SetEnabled(false);
    auto& effects = target.AddComponent<game::PlayHitEffects>();
    effects.hitChAnimator = rig.animator;
    effects.hitCharacter = &target;
    effects.particleEffcet = &HitBurst("particleEffcet", &target.transform(), {0.f, 1.4f, -0.2f}, kBanana, 40);
    auto& targetState = target.AddComponent<game::PersistentEnableState>();
    targetState.preferenceKey = "Sandbox_BananaTarget";
    targetState.keyValue = 1;

    // Big sunglasses on the face, knocked off by the first banana.
    Transform* head = target.transform().Find("body/torso/head");
    auto& glasses = GameObject::Create("glassses", head);
    glasses.transform().localPosition = {0.f, 0.3f, -0.27f};
    auto& lenses = GameObject::Create("glasssesLenses", &glasses.transform());
    for (float x : {-0.1f, 0.1f})
        Box("glasssesLens", &lenses.transform(), {x, 0.f, 0.f}, {0.15f, 0.1f, 0.02f}, {{0.05f, 0.05f, 0.08f, 1.f}, false});
    Box("glasssesBridge", &lenses.transform(), {0.f, 0.02f, 0.f}, {0.06f, 0.02f, 0.02f}, {{0.05f, 0.05f, 0.08f, 1.f}, false});
    auto& glassesState = glasses.AddComponent<game::PersistentEnableState>();
    glassesState.preferenceKey = "Sandbox_BananaGlasses";
    glassesState.keyValue = 1;
    glassesState.child = true;

    // A bobbing arrow above the head points the target out.
    auto& arrow = GameObject::Create("arrowCh", &target.transform());
    arrow.transform().localPosition = {0.f, 2.35f, 0.f};
    auto& tip = Box("arrowChTip", &arrow.transform(), {0.f, 0.f, 0.f}, {0.22f, 0.22f, 0.22f},
                    {{0.2f, 1.f, 0.3f, 1.f}, false});
    tip.transform().SetLocalEulerAngles({45.f, 0.f, 45.f});
    Box("arrowChShaft", &arrow.transform(), {0.f, 0.25f, 0.f}, {0.08f, 0.35f, 0.08f}, {{0.2f, 1.f, 0.3f, 1.f}, false});
    arrow.SetActive(false);

    // The hit counter on the HUD.
    // In the objective box's place on the left: the two never show together (the
    // sandbox's HUD or a mission's), and lower down it sat over RUN on a wide phone.
    auto& bar = ui::Panel(hud, "hitBar", {0.f, 0.7f}, {190, 0}, {300, 110});
    ui::Label(bar.transform(), "hitBarTitle", "BANANA HITS", 28, {0.5f, 0.72f}, {0, 0}, {280, 40},
              engine::TextAnchor::MiddleCenter, kBanana, true);
    if (game::HudFocus::instance) game::HudFocus::instance->AddBox(game::HudFocus::Focus::Sandbox, bar.gameObject());
    auto& count = ui::Label(bar.transform(), "hitText", std::to_string(0), 44, {0.5f, 0.3f}, {0, 0}, {280, 56},
                            engine::TextAnchor::MiddleCenter, ui::palette::kText, true);

    bar.gameObject().SetActive(false);

    auto& step = Point("bananaStep", root, {});
    // Where a visitor stands to throw at the target, for tools and scenarios.
    Point("bananaThrowViewPoint", root, {15.3f, kMat, 10.8f});
    Box("bananaStand", &step.transform(), {14.6f, kMat + 0.4f, 9.9f}, {0.5f, 0.8f, 0.5f}, {{0.3f, 0.55f, 0.85f, 1.f}});
    auto& banana = BuildBanana(&step.transform(), {14.6f, kMat + 0.9f, 9.9f});
    auto& counter = banana.AddComponent<game::BananaHitCount>();
    counter.hitBar = &bar.gameObject();
    counter.hitText = &count;
    counter.outlineCh = &target;
    counter.arrowCh = &arrow;
    counter.glassses = &glasses;
    counter.rearmOnPick = true;
    BindBananaTool(bananaTool, banana);
    count.text = std::to_string(engine::Prefs::GetInt("HitBananaCount", 0));

    auto& events = step.AddComponent<game::EventGame>();
    engine::Ref<GameObject> barRef(bar.gameObject()), arrowRef(arrow);
    engine::Ref<engine::Outline> outlineRef(outline);
    auto show = [barRef, arrowRef, outlineRef](bool shown) {
        if (barRef) barRef->SetActive(shown);
        if (arrowRef) arrowRef->SetActive(shown);
        if (outlineRef) outlineRef->SetEnabled(shown);
    };
    events.OnEnableEvent.AddListener([show] { show(true); });
    events.OnDisableEvent.AddListener([show] { show(false); });
    return step;
}

std::shared_ptr<engine::AnimatorController> BatController() {
    auto swing = engine::AnimationClip::Create("BatSwing", 0.45f, false);
    // Wind up, sweep across the view from left to right, follow through, back.
    swing->AddCurve("swing", engine::CurveProperty::Rotation,
                    {{0.f, {0, 0, 0}},
                     {0.09f, {-10, 55, -5}},
                     {0.2f, {-105, -30, -20}},
                     {0.3f, {-110, -140, -25}},
                     {0.45f, {0, 0, 0}}});
    auto idle = engine::AnimationClip::Create("BatIdle", 2.f, true);
    idle->AddCurve("swing", engine::CurveProperty::Rotation, {{0.f, {0, 0, 0}}, {1.f, {3, 2, 0}}, {2.f, {0, 0, 0}}});
    auto c = engine::AnimatorController::Create("Bat");
    c->AddState("BatIdle", idle);
    c->AddState("BatSwing", swing);
    c->AddTransition("BatSwing", "BatIdle").ExitTime(1.f).Fade(0.1f);
    return c;
}

// The bat, resting on the monkey's left shoulder in the view.
void BuildBat(const PlayerParts& player, engine::Button& button) {
    auto& bat = GameObject::Create("bat", &player.camera->transform());
    bat.transform().localPosition = {-0.32f, -0.42f, -0.42f};
    auto& swing = GameObject::Create("swing", &bat.transform());
    swing.transform().SetLocalEulerAngles({25.f, 35.f, 25.f});
    auto& blade = GameObject::Create("batBlade", &swing.transform());
    const glm::vec4 wood{0.78f, 0.5f, 0.26f, 1.f};
    Cylinder("batHandle", &blade.transform(), {0.f, 0.15f, 0.f}, 0.025f, 0.3f, {{0.2f, 0.15f, 0.12f, 1.f}, false});
    Cylinder("batBarrel", &blade.transform(), {0.f, 0.55f, 0.f}, 0.05f, 0.55f, {wood, false});
    Sphere("batEnd", &blade.transform(), {0.f, 0.83f, 0.f}, 0.05f, {wood, false});
    blade.AddComponent<engine::Rigidbody>().isKinematic = true;
    auto& box = blade.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.center = {0.f, 0.55f, 0.f};
    box.size = {0.3f, 0.8f, 0.3f};
    auto& animator = bat.AddComponent<engine::Animator>();
    animator.SetRuntimeAnimatorController(BatController());
    auto& attack = blade.AddComponent<game::FPSAttack>();
    attack.objectAnimator = &animator;
    attack.hitAnimationName = "BatSwing";
    attack.attackBtn = &button;
}

engine::Template BulletTemplate() {
    return engine::Template("SimpleBullet", [](Transform* parent) -> GameObject& {
        auto& go = GameObject::Create("SimpleBullet", parent);
        Sphere("SimpleBulletBall", &go.transform(), {}, 0.04f, {{1.f, 0.4f, 0.1f, 1.f}, false});
        auto& trail = go.AddComponent<engine::TrailRenderer>();
        trail.time = 0.15f;
        trail.startWidth = 0.05f;
        trail.startColor = {1.f, 0.8f, 0.3f, 1.f};
        auto& bullet = go.AddComponent<game::SimpleBullet>();
        bullet.speed = 40.f;
        bullet.trail = &trail;
        bullet.hitLayers = ~(1u << uint32_t(engine::LayerMask::NameToLayer("Player")));
        bullet.hitEffectPrefab = engine::Template("bulletImpact", [](Transform* p) -> GameObject& {
            auto& fx = HitBurst("bulletImpact", p, {}, {1.f, 0.6f, 0.2f, 1.f}, 16);
            fx.SetActive(true);
            fx.GetComponent<engine::ParticleSystem>()->Play();
            return fx;
        });
        return go;
    });
}

// A toy blaster in the monkey's hand.
GameObject& BuildGun(const PlayerParts& player, engine::Button& button) {
    auto& gun = GameObject::Create("gun", &player.camera->transform());
    gun.transform().localPosition = {0.25f, -0.235f, -0.72f};
    gun.transform().SetLocalEulerAngles({0.f, 4.f, 0.f});
    gun.transform().localScale = glm::vec3(0.6f);
    Box("gunBody", &gun.transform(), {0.f, 0.f, 0.f}, {0.07f, 0.08f, 0.22f}, {{0.2f, 0.75f, 0.35f, 1.f}, false});
    Box("gunGrip", &gun.transform(), {0.f, -0.07f, 0.06f}, {0.05f, 0.11f, 0.06f}, {{0.95f, 0.55f, 0.1f, 1.f}, false});
    Cylinder("gunBarrel", &gun.transform(), {0.f, 0.015f, -0.14f}, 0.02f, 0.08f, {{0.95f, 0.55f, 0.1f, 1.f}, false})
        .transform()
        .SetLocalEulerAngles({90.f, 0.f, 0.f});
    auto& firePoint = Point("firePoint", &gun.transform(), {0.f, 0.015f, -0.19f});
    auto& flash = Burst(firePoint, 0.08f, {0.06f, 0.1f}, {0.5f, 1.5f}, {0.05f, 0.1f}, {1.f, 0.85f, 0.4f, 1.f}, 10);
    flash.shape.angle = 20.f;
    flash.shape.radius = 0.01f;
    auto& source = gun.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    auto& shooter = gun.AddComponent<game::GunShooter>();
    shooter.firePoint = &firePoint.transform();
    shooter.bulletPrefab = BulletTemplate();
    shooter.muzzleFlash = &flash;
    shooter.gunAudio = &source;
    shooter.fireSound = engine::SoundBank::Get("pop");
    shooter.fireButton = &button;
    for (auto* t : gun.GetComponentsInChildren<Transform>(true)) t->gameObject().layer = player.camera->gameObject().layer;
    return gun;
}

engine::Template PoopTemplate() {
    return engine::Template("poop", [](Transform* parent) -> GameObject& {
        auto& go = GameObject::Create("poop", parent);
        const glm::vec4 brown{0.45f, 0.28f, 0.12f, 1.f};
        Sphere("poopBase", &go.transform(), {0.f, -0.03f, 0.f}, 0.09f, {brown, false});
        Sphere("poopMiddle", &go.transform(), {0.f, 0.05f, 0.f}, 0.065f, {brown, false});
        Sphere("poopTop", &go.transform(), {0.f, 0.11f, 0.f}, 0.04f, {brown, false});
        go.AddComponent<engine::SphereCollider>().radius = 0.1f;
        go.AddComponent<engine::Rigidbody>().mass = 0.3f;
        engine::Destroy(go, 8.f);
        return go;
    });
}

void BuildPee(const PlayerParts& player, engine::Button& button, engine::Text& label, GameObject& icon) {
    auto& effect = GameObject::Create("peeEffectObject", &player.camera->transform());
    effect.transform().localPosition = {0.f, -0.55f, -0.25f};
    effect.transform().SetLocalEulerAngles({20.f, 0.f, 0.f});
    auto& ps = effect.AddComponent<engine::ParticleSystem>();
    ps.main.duration = 2.5f;
    ps.main.loop = false;
    ps.main.startLifetime = {0.6f, 0.9f};
    ps.main.startSpeed = {3.5f, 4.2f};
    ps.main.startSize = {0.04f, 0.07f};
    ps.main.startColor = {1.f, 0.92f, 0.2f, 0.9f};
    ps.main.gravityModifier = 1.f;
    ps.main.simulationSpace = engine::SimulationSpace::World;
    ps.emission.rateOverTime = 90.f;
    ps.shape.angle = 4.f;
    ps.shape.radius = 0.01f;
    auto& pee = effect.AddComponent<engine::AudioSource>();
    pee.clip = engine::SoundBank::Get("splash");
    auto& controller = GameObject::Create("peeController").AddComponent<game::PeeController>();
    controller.peeButton = &button;
    controller.peeEffectObject = &effect;
    controller.watchVideoIcon = &icon;
    controller.peepCountText = &label;
}

void BuildPop(engine::Button& button, engine::Text& label, GameObject& icon) {
    auto& thrower = GameObject::Create("popThrower").AddComponent<game::PopThrower>();
    thrower.popThrowButton = &button;
    thrower.poopPrefab = PoopTemplate();
    thrower.watchVideoIcon = &icon;
    thrower.popCountText = &label;
}

// One prank button of the tool panel, with a counter badge and a watch-video mark when it has them.
struct ToolButton {
    engine::Button* button = nullptr;
    engine::Text* count = nullptr;
    GameObject* icon = nullptr;
};

ToolButton MakeTool(Transform& panel, const std::string& name, const std::string& label, glm::vec2 at,
                    glm::vec4 color, const std::string& prefix) {
    ToolButton t;
    t.button = &ui::MakeButton(panel, name, label, {0.f, 0.5f}, at, {150, 120}, color, 30);
    if (!prefix.empty()) {
        auto& badge = ui::Panel(t.button->transform(), prefix + "Badge", {1.f, 1.f}, {-8, -8}, {52, 52},
                                {0.1f, 0.1f, 0.15f, 1.f});
        t.count = &ui::Label(badge.transform(), prefix == "pee" ? "peepCountText" : "popCountText", "1", 30,
                             {0.5f, 0.5f}, {0, 0}, {50, 50}, engine::TextAnchor::MiddleCenter, ui::palette::kText, true);
        // Inside the button's corner: the count sticks out into the gap, and the
        // neighbour's AD there once covered it.
        auto& icon = ui::Panel(t.button->transform(), prefix + "WatchVideoIcon", {0.f, 1.f}, {36, -8}, {56, 40},
                               {0.9f, 0.2f, 0.25f, 1.f});
        ui::Label(icon.transform(), prefix + "WatchVideoIconLabel", "AD", 26, {0.5f, 0.5f}, {0, 0}, {56, 40},
                  engine::TextAnchor::MiddleCenter, ui::palette::kText, true);
        t.icon = &icon.gameObject();
    }
    return t;
}

const glm::vec4 kBananaButton{0.98f, 0.85f, 0.25f, 1.f};

// The holder of a tool earned in the task chain, over a greyed slot naming
// the task that brings it; the tool's button, the holder's only child, is
// shown across launches once earned (under `key`).
GameObject& RewardSlot(Transform& grid, const std::string& name, const std::string& label, const std::string& task,
                       glm::vec2 at, const std::string& key) {
    auto& locked = ui::Panel(grid, name + "Locked", {0.f, 0.5f}, at, {150, 120}, {0.3f, 0.32f, 0.38f, 1.f});
    ui::Label(locked.transform(), name + "LockedLabel", label + "\n" + task, 24, {0.5f, 0.5f}, {0, 0}, {140, 110},
              engine::TextAnchor::MiddleCenter, {0.65f, 0.67f, 0.72f, 1.f}, true);
    auto& slot = ui::Element(grid, name, {0.f, 0.5f}, at, {150, 120});
    auto& state = slot.AddComponent<game::PersistentEnableState>();
    state.preferenceKey = key;
    state.keyValue = 0;
    state.child = true;
    return slot;
}

}  // namespace

void BuildSandboxPranks(engine::Scene&, const PlayerParts& player, const ShellParts& shell) {
    auto& sandbox = GameObject::Create("SandboxPranks");
    auto* root = &sandbox.transform();
    // Every hit on a character lands with a beat of stillness.
    sandbox.AddComponent<game::HitStop>();

    // The prank buttons sit in the tool panel, to its left, so TOOLS shows and hides them together.
    engine::GameObject* toolPanel = nullptr;
    if (shell.uiManager && shell.uiManager->panels.size() > 5) toolPanel = shell.uiManager->panels[5].get();
    auto& hud = ui::MakeCanvas("PrankHud", engine::CanvasOrder::HudPanels);
    Transform& tools = toolPanel ? toolPanel->transform() : hud.transform();
    // Its top kept 50 lower than the tool panel's middle would put it: on a wide phone's
    // short canvas the mission message bar (the security corner's) came down over it.
    auto& grid = ui::Panel(tools, "prankTools", {0.f, 0.5f}, {-180, -25}, {350, 510}, ui::palette::kPanelLight);
    ui::Label(grid.transform(), "prankToolsTitle", "PRANKS", 40, {0.5f, 1.f}, {0, -40}, {330, 70},
              engine::TextAnchor::MiddleCenter, ui::palette::kText, true);
    const ToolButton bat = MakeTool(grid.transform(), "baseBallBtn", "BAT", {90, 115}, ui::palette::kButton, "");
    const ToolButton gun = MakeTool(grid.transform(), "fireButton", "GUN", {260, 115}, ui::palette::kButtonBlue, "");
    const ToolButton pee = MakeTool(grid.transform(), "peeButton", "PEE", {90, -30}, {0.95f, 0.8f, 0.15f, 1.f}, "pee");
    const ToolButton pop = MakeTool(grid.transform(), "popThrowButton", "POP", {260, -30}, {0.55f, 0.35f, 0.2f, 1.f}, "pop");
    // BANANA and PHOTO are rewards of the task chain: each shows once its
    // task is claimed, over a slot that says which task brings it.
    GameObject& bananaTool = RewardSlot(grid.transform(), "bananaTool", "BANANA", "TASK 2", {90, -175}, "Sandbox_BananaTool");
    auto& bananaBtn = ui::MakeButton(bananaTool.transform(), "bananaBtn", "BANANA", {0.5f, 0.5f}, {0, 0}, {150, 120},
                                     kBananaButton, 28);
    ShowIfEarned(bananaTool);
    GameObject& cameraTool = RewardSlot(grid.transform(), "cameraTool", "PHOTO", "TASK 6", {260, -175}, "Sandbox_CameraTool");

    // Where a visitor stands to meet the random spawner's walker, for scenarios.
    Point("walkerViewPoint", root, {16.2f, kMat, 11.3f});
    Point("groupViewPoint", root, {15.6f, kMat, 13.4f});
    BuildRandomWalkers(root, bat.button);
    BuildGroupWalkers(root, bat.button);
    GameObject& monkeyTrigger = BuildMonkey(root);
    GameObject& bananaStep = BuildBananaTarget(root, hud.transform(), bananaBtn);
    if (player.camera) {
        BuildBat(player, *bat.button);
        // The toy gun is in the hand while the pranks are out, not through every mission.
        GameObject& held = BuildGun(player, *gun.button);
        // Put away until the panel's first enable: the shell may hide its panels before this
        // listener ever hears of them.
        held.SetActive(false);
        auto& shown = grid.gameObject().AddComponent<game::EnableDisableEvent>();
        engine::Ref<GameObject> heldRef(held);
        shown.OnObjectEnabled.AddListener([heldRef] {
            if (heldRef) heldRef->SetActive(true);
        });
        shown.OnObjectDisabled.AddListener([heldRef] {
            if (heldRef) heldRef->SetActive(false);
        });
        BuildPee(player, *pee.button, *pee.count, *pee.icon);
    }
    BuildPop(*pop.button, *pop.count, *pop.icon);
    BuildSandboxTasks(root, player, shell, {&monkeyTrigger, &bananaStep, &bananaTool, &cameraTool});

    // The sandbox's ground, for the HUD: the play mat and a stride around it.
    if (auto& focus = game::HudFocus::instance) {
        focus->player = player.body;
        focus->sandboxCentre = {kMatCentre.x, kMatCentre.z};
        focus->sandboxHalfSize = glm::vec2(kMatSize.x, kMatSize.z) / 2.f + 3.f;
        // The pranks are what the sandbox is for: the first time in a load the
        // player steps onto it, the tool panel opens by itself (TOOLS still
        // toggles it, and every panel shown still closes it).
        if (toolPanel) {
            engine::Ref<GameObject> tools(*toolPanel);
            engine::Ref<game::MG_UIManager> ui(*shell.uiManager);
            auto opened = std::make_shared<bool>(false);
            focus->onSandboxEntered.AddListener([tools, ui, opened] {
                if (*opened || !tools || (ui && ui->currentPanelIndex >= 0)) return;
                *opened = true;
                tools->SetActive(true);
            });
        }
    }
}

}  // namespace scenes
