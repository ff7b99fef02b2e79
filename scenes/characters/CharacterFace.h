#pragma once
// CharacterFace: the face of a rig. It switches the mouth, brows and eyes
// between expressions, blinks and lets the pupils wander while the face is
// calm. Animation clips set the expression through clip events named after
// the operations below ("FaceAngry" at the start of the angry clip), so a
// state and its face always change together.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace scenes::characters {

enum class Expression { Neutral, Smile, Angry, Shocked, Hit, Dead, Talk };

class CharacterFace : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> eyeL, eyeR, pupilL, pupilR, browL, browR;
    engine::Ref<engine::GameObject> deadL, deadR;  // X marks over the eyes
    engine::Ref<engine::GameObject> mouthFlat, mouthSmile, mouthFrown, mouthO;

    CharacterFace();
    void SetExpression(Expression e);
    Expression expression() const { return expression_; }
    static const char* MethodName(Expression e);

    void Start() override;
    void Update() override;

private:
    void Apply();

    Expression expression_ = Expression::Neutral;
    glm::vec3 browRestL_{0.f}, browRestR_{0.f}, pupilRestL_{0.f}, pupilRestR_{0.f};
    glm::vec3 eyeScale_{1.f};
    bool rested_ = false;
    float nextBlink_ = 2.f, blinkLeft_ = 0.f;
    float nextGlance_ = 1.f;
    glm::vec2 glance_{0.f}, glanceTarget_{0.f};
    float talkPhase_ = 0.f;
};

}  // namespace scenes::characters
