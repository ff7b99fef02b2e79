/*
 * Turns an expression into the visible parts of a face and adds small idle motion on top. Setting
 * an expression, directly or through a registered method, stores it; once Start has saved the rest
 * poses, Apply switches the mouths and sets eyes, pupils and brows. Update then works on the same
 * transforms, closing the eyes for blinks, shifting the pupils and moving the talking mouth. Both
 * start from the saved rest values, so repeated offsets never add up.
 */
#include "scenes/characters/CharacterFace.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace scenes::characters {

namespace {
// The constructor walks this list, so an expression missing here gets no registered method.
constexpr Expression kAll[] = {Expression::Neutral, Expression::Smile, Expression::Angry, Expression::Shocked,
                               Expression::Hit,     Expression::Dead,  Expression::Talk};
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
}  // namespace

const char* CharacterFace::MethodName(Expression e) {
    switch (e) {
        case Expression::Neutral:
            return "FaceNeutral";
        case Expression::Smile:
            return "FaceSmile";
        case Expression::Angry:
            return "FaceAngry";
        case Expression::Shocked:
            return "FaceShocked";
        case Expression::Hit:
            return "FaceHit";
        case Expression::Dead:
            return "FaceDead";
        case Expression::Talk:
            return "FaceTalk";
    }
    return "FaceNeutral";
}

// Each callback copies its expression but keeps a plain pointer to this object, so it must not run
// once the face is gone.
CharacterFace::CharacterFace() {
    for (Expression e : kAll) RegisterMethod(MethodName(e), [this, e] { SetExpression(e); });
}

// Rest poses are read before the first Apply, which would otherwise add its offsets to zeros. An
// expression set earlier is only stored and first shows here. The left eye's scale serves for both
// eyes.
void CharacterFace::Start() {
    if (browL) browRestL_ = browL->localPosition;
    if (browR) browRestR_ = browR->localPosition;
    if (pupilL) pupilRestL_ = pupilL->localPosition;
    if (pupilR) pupilRestR_ = pupilR->localPosition;
    if (eyeL) eyeScale_ = eyeL->localScale;
    rested_ = true;
    nextBlink_ = engine::Random::Range(1.f, 4.f);
    Apply();
}

void CharacterFace::SetExpression(Expression e) {
    expression_ = e;
    if (rested_) Apply();
}

void CharacterFace::Apply() {
    const Expression e = expression_;
    Show(mouthFlat, e == Expression::Neutral);
    Show(mouthSmile, e == Expression::Smile);
    Show(mouthFrown, e == Expression::Angry);
    // Four expressions share this mouth, so its scale is rewritten on each call, which also clears
    // the stretch left by talking.
    Show(mouthO, e == Expression::Shocked || e == Expression::Hit || e == Expression::Dead || e == Expression::Talk);
    if (mouthO) {
        // A round "O" for surprise, a wide squashed one for a hit, a slack one when out cold.
        const glm::vec3 s = e == Expression::Hit    ? glm::vec3(1.5f, 0.6f, 1.f)
                            : e == Expression::Dead ? glm::vec3(1.2f, 0.35f, 1.f)
                                                    : glm::vec3(1.f);
        mouthO->transform().localScale = s;
    }
    const bool dead = e == Expression::Dead;
    Show(deadL, dead);
    Show(deadR, dead);
    for (auto* eye : {eyeL.get(), eyeR.get()})
        if (eye) {
            eye->gameObject().SetActive(!dead);
            const float squint = e == Expression::Hit ? 0.2f : e == Expression::Angry ? 0.7f : 1.f;
            eye->localScale = {eyeScale_.x, eyeScale_.y * squint, eyeScale_.z};
        }
    for (auto* p : {pupilL.get(), pupilR.get()})
        if (p) p->localScale = glm::vec3(e == Expression::Shocked ? 0.6f : 1.f);
    // Brows: level; lowered at the nose when angry; raised for surprise; tilted up inside when hurt.
    float tilt = 0.f, lift = 0.f;
    switch (e) {
        case Expression::Angry:
            tilt = -28.f;
            lift = -0.012f;
            break;
        case Expression::Shocked:
            lift = 0.045f;
            break;
        case Expression::Hit:
        case Expression::Dead:
            tilt = 22.f;
            lift = 0.02f;
            break;
        case Expression::Smile:
            lift = 0.015f;
            break;
        default:
            break;
    }
    if (browL) {
        browL->localPosition = browRestL_ + glm::vec3(0.f, lift, 0.f);
        browL->SetLocalEulerAngles({0.f, 0.f, tilt});
    }
    // The opposite angle mirrors the left brow: angry gives -28 on the left and 28 on the right.
    if (browR) {
        browR->localPosition = browRestR_ + glm::vec3(0.f, lift, 0.f);
        browR->SetLocalEulerAngles({0.f, 0.f, -tilt});
    }
}

void CharacterFace::Update() {
    const float dt = engine::Time::deltaTime();
    const bool calm = expression_ == Expression::Neutral || expression_ == Expression::Smile ||
                      expression_ == Expression::Talk;
    // Blink: the eyes close for a moment every few seconds.
    nextBlink_ -= dt;
    // The timer runs on under other expressions, so a face that calms down after it expired blinks
    // at once.
    if (calm && nextBlink_ <= 0.f) {
        blinkLeft_ = 0.12f;
        nextBlink_ = engine::Random::Range(2.f, 5.f);
    }
    if (blinkLeft_ > 0.f) {
        blinkLeft_ -= dt;
        // The update that uses up the time still gets here and writes full height, which reopens
        // the eyes. With steps of 0.05, 0.12 falls to 0.07, 0.02 and -0.03: two updates closed,
        // then open.
        const float y = blinkLeft_ > 0.f && calm ? 0.1f : 1.f;
        for (auto* eye : {eyeL.get(), eyeR.get()})
            if (eye) eye->localScale = {eyeScale_.x, eyeScale_.y * y, eyeScale_.z};
    }
    // Glances: the pupils drift to a new spot now and then.
    nextGlance_ -= dt;
    if (nextGlance_ <= 0.f) {
        glanceTarget_ = calm ? engine::Random::insideUnitCircle() * 0.014f : glm::vec2(0.f);
        nextGlance_ = engine::Random::Range(1.2f, 3.f);
    }
    // Covers a share of the remaining distance: a fifth at a step of 0.02. The cap makes steps of
    // 0.1 or longer land on the target instead of overshooting it.
    glance_ += (glanceTarget_ - glance_) * std::min(1.f, dt * 10.f);
    if (pupilL) pupilL->localPosition = pupilRestL_ + glm::vec3(glance_, 0.f);
    if (pupilR) pupilR->localPosition = pupilRestR_ + glm::vec3(glance_, 0.f);
    // Talking flaps the mouth.
    if (expression_ == Expression::Talk && mouthO) {
        // The absolute sine repeats every half turn, so 11 radians per second gives about 3.5
        // flaps per second, with the height between 0.35 and 1.
        talkPhase_ += dt * 11.f;
        const float open = 0.35f + 0.65f * std::abs(std::sin(talkPhase_));
        mouthO->transform().localScale = {1.1f, open, 1.f};
    }
}

}  // namespace scenes::characters
