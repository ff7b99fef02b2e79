#pragma once
// What makes one character look unlike the next: skin, hair, clothes,
// accessories and proportions of a humanoid, and the fur of a monkey. A row
// of passengers built from VariedLook(0), VariedLook(1), ... reads as
// different people: neighbouring indices never share skin, shirt and hair.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {
class Material;
}

namespace scenes::characters {

enum class HairStyle { Bald, Short, Long, Bun, Spiky, Curly };
enum class Hat { None, Cap, Beanie, Crew, Pilot };
enum class Bag { None, Backpack, Shoulder };

struct HumanLook {
    glm::vec4 skin{0.96f, 0.76f, 0.6f, 1.f};
    glm::vec4 hair{0.25f, 0.15f, 0.08f, 1.f};
    glm::vec4 shirt{0.85f, 0.25f, 0.25f, 1.f};
    glm::vec4 pants{0.2f, 0.3f, 0.55f, 1.f};
    glm::vec4 shoes{0.15f, 0.12f, 0.1f, 1.f};
    glm::vec4 accent{0.95f, 0.85f, 0.2f, 1.f};  // hat, tie, bag
    HairStyle hairStyle = HairStyle::Short;
    Hat hat = Hat::None;
    Bag bag = Bag::None;
    bool glasses = false;
    bool tie = false;
    bool beard = false;
    bool shortSleeves = false;
    bool jacket = false;  // uniform jacket with a collar and buttons
    float height = 1.f;   // overall scale
    float girth = 1.f;    // belly and shoulders
};

// A civilian: index picks skin, hair, clothes, accessories and build.
HumanLook VariedLook(int index);
// Cabin crew in the airline's navy uniform; index varies hair and skin.
HumanLook CrewLook(int index);
// The guide: the crew's uniform in the accent orange, with a cap, so the
// player spots the one who gives the tasks.
HumanLook GuideLook();

struct MonkeyLook {
    glm::vec4 fur;
    glm::vec4 pale;  // face, belly, palms, inner ears
};
// One per selectable monkey, in the order of the menu's monkey selection.
const std::vector<MonkeyLook>& MonkeyLooks();
// The fur materials of MonkeyLooks, shared so that a skin change reaches
// every part of a monkey built with them.
std::vector<std::shared_ptr<engine::Material>> MonkeyFurMaterials();

}  // namespace scenes::characters
