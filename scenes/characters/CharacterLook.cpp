/*
 * Produces the appearance data for people and monkeys from fixed colour lists. People are
 * described by a HumanLook built from an index, or from constants for the guide, with no random
 * numbers involved, so the same index gives the same person each time. Monkeys come from one fixed
 * list, and their fur materials are made from it once and then shared by all callers.
 */
#include "scenes/characters/CharacterLook.h"

#include <array>

#include "engine/render/Material.h"

namespace scenes::characters {

namespace {
// Colours are chosen by position, so reordering or resizing a list changes who wears what.
// GuideLook also takes entry 3 here and the first hair colour directly.
constexpr std::array<glm::vec4, 6> kSkins{{{1.f, 0.86f, 0.74f, 1.f},
                                           {0.95f, 0.74f, 0.58f, 1.f},
                                           {0.82f, 0.6f, 0.42f, 1.f},
                                           {0.65f, 0.44f, 0.3f, 1.f},
                                           {0.47f, 0.31f, 0.2f, 1.f},
                                           {0.34f, 0.22f, 0.15f, 1.f}}};
constexpr std::array<glm::vec4, 8> kHair{{{0.08f, 0.07f, 0.07f, 1.f},
                                          {0.3f, 0.17f, 0.08f, 1.f},
                                          {0.92f, 0.78f, 0.38f, 1.f},
                                          {0.8f, 0.35f, 0.12f, 1.f},
                                          {0.75f, 0.75f, 0.78f, 1.f},
                                          {0.18f, 0.1f, 0.05f, 1.f},
                                          {0.25f, 0.45f, 0.95f, 1.f},
                                          {0.95f, 0.45f, 0.7f, 1.f}}};
// VariedLook moves through these in steps of 4, which reaches all nine. A tenth entry would share
// the factor 2 with that step and leave half the list unused.
constexpr std::array<glm::vec4, 9> kShirts{{{0.9f, 0.22f, 0.22f, 1.f},
                                            {0.1f, 0.65f, 0.62f, 1.f},
                                            {0.98f, 0.8f, 0.15f, 1.f},
                                            {0.55f, 0.3f, 0.75f, 1.f},
                                            {0.2f, 0.5f, 0.9f, 1.f},
                                            {0.98f, 0.55f, 0.72f, 1.f},
                                            {0.35f, 0.72f, 0.25f, 1.f},
                                            {0.98f, 0.56f, 0.15f, 1.f},
                                            {0.95f, 0.95f, 0.92f, 1.f}}};
constexpr std::array<glm::vec4, 5> kPants{{{0.2f, 0.3f, 0.55f, 1.f},
                                           {0.72f, 0.62f, 0.42f, 1.f},
                                           {0.15f, 0.15f, 0.17f, 1.f},
                                           {0.45f, 0.45f, 0.48f, 1.f},
                                           {0.4f, 0.26f, 0.15f, 1.f}}};
constexpr std::array<glm::vec4, 6> kAccents{{{0.95f, 0.85f, 0.2f, 1.f},
                                             {0.15f, 0.3f, 0.85f, 1.f},
                                             {0.9f, 0.15f, 0.3f, 1.f},
                                             {0.2f, 0.7f, 0.35f, 1.f},
                                             {0.98f, 0.5f, 0.1f, 1.f},
                                             {0.6f, 0.2f, 0.7f, 1.f}}};
const glm::vec4 kNavy{0.12f, 0.16f, 0.34f, 1.f};

// Wraps index * step into the list, negative values included: index -1 with step 5 over six
// entries gives -5, then 1. The size is cast to int to keep the arithmetic signed. The list must
// not be empty, and the product must fit in an int.
template <typename A>
const glm::vec4& Pick(const A& a, int index, int step) {
    return a[size_t(((index * step) % int(a.size()) + int(a.size())) % int(a.size()))];
}
}  // namespace

HumanLook VariedLook(int index) {
    HumanLook l;
    // Steps coprime with each list length, so neighbours differ in every trait.
    l.skin = Pick(kSkins, index, 5);
    l.hair = Pick(kHair, index, 3);
    l.shirt = Pick(kShirts, index, 4);
    l.pants = Pick(kPants, index, 2);
    l.accent = Pick(kAccents, index, 5);
    // Seven leaves a remainder of 1 against six, so the style simply follows the index through the
    // values 0 to 5.
    l.hairStyle = HairStyle(((index * 7) % 6 + 6) % 6);
    // Out of every seven neighbours one gets a cap and one a beanie: index 5 gives 15 % 7 = 1,
    // index 6 gives 18 % 7 = 4.
    const int hat = ((index * 3) % 7 + 7) % 7;
    l.hat = hat == 1 ? Hat::Cap : hat == 4 ? Hat::Beanie : Hat::None;
    // The backpack test comes first and wins when both match, as for index 13; index 3 gets the
    // shoulder bag.
    l.bag = index % 4 == 1 ? Bag::Backpack : index % 5 == 3 ? Bag::Shoulder : Bag::None;
    l.glasses = index % 3 == 2;
    l.tie = index % 6 == 4;
    // Reads hairStyle, so it has to come after that is set.
    l.beard = l.hairStyle != HairStyle::Long && l.hairStyle != HairStyle::Bun && index % 4 == 3;
    l.shortSleeves = index % 2 == 0;
    l.height = 0.92f + 0.04f * float(((index * 5) % 5 + 5) % 5);
    // Indices 0 to 3 give 0.9, 1.2, 1.1 and 1.0, then the pattern repeats.
    l.girth = 0.9f + 0.1f * float(((index * 3) % 4 + 4) % 4);
    return l;
}

// The uniform is the same for all crew; only skin, hair colour and hair style depend on the index.
// Step 2 over six skins uses entries 0, 2 and 4.
HumanLook CrewLook(int index) {
    HumanLook l;
    l.skin = Pick(kSkins, index, 2);
    l.hair = Pick(kHair, index, 1);
    l.shirt = kNavy;
    l.pants = kNavy;
    l.shoes = {0.05f, 0.05f, 0.06f, 1.f};
    l.accent = {0.9f, 0.15f, 0.2f, 1.f};
    l.hairStyle = index % 2 == 0 ? HairStyle::Bun : HairStyle::Short;
    l.hat = Hat::Crew;
    l.tie = true;
    l.jacket = true;
    return l;
}

HumanLook GuideLook() {
    HumanLook l;
    l.skin = kSkins[3];
    l.hair = kHair[0];
    l.shirt = {0.98f, 0.5f, 0.08f, 1.f};
    l.pants = kNavy;
    l.shoes = {0.05f, 0.05f, 0.06f, 1.f};
    l.accent = {0.98f, 0.88f, 0.2f, 1.f};
    l.hairStyle = HairStyle::Curly;
    l.hat = Hat::Pilot;
    l.tie = true;
    l.jacket = true;
    l.height = 1.05f;
    return l;
}

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. In each entry the fur colour comes first.
const std::vector<MonkeyLook>& MonkeyLooks() {
    static const std::vector<MonkeyLook> looks{
        {{0.55f, 0.33f, 0.17f, 1.f}, {0.98f, 0.84f, 0.66f, 1.f}},  // warm brown
        {{0.3f, 0.2f, 0.14f, 1.f}, {0.9f, 0.76f, 0.62f, 1.f}},     // dark chocolate
        {{0.9f, 0.6f, 0.22f, 1.f}, {1.f, 0.92f, 0.74f, 1.f}},      // golden
        {{0.55f, 0.55f, 0.6f, 1.f}, {0.98f, 0.88f, 0.84f, 1.f}},   // silver
        {{0.2f, 0.2f, 0.22f, 1.f}, {0.86f, 0.74f, 0.66f, 1.f}},    // black
    };
    return looks;
}

// The first call creates one material per look, in the same order, so entry i belongs to look i.
// Callers receive a copy of the vector but the same materials, so changing one changes it for
// everyone who uses it.
std::vector<std::shared_ptr<engine::Material>> MonkeyFurMaterials() {
    static std::vector<std::shared_ptr<engine::Material>> mats;
    if (mats.empty())
        for (size_t i = 0; i < MonkeyLooks().size(); ++i)
        {
            auto m = engine::Material::Create("monkeyFur" + std::to_string(i), MonkeyLooks()[i].fur);
            // A faint glow of 18 percent of the fur's own colour; the conversion to vec3 drops
            // alpha.
            m->emission = glm::vec3(MonkeyLooks()[i].fur) * 0.18f;
            mats.push_back(m);
        }
    return mats;
}

}  // namespace scenes::characters
