#pragma once
// ForecastCard: the weather panel's forecast follows the chapter just
// picked, so a night chapter is not promised a sunny 24 degrees. It reads
// "LastSelectedMode" each time the panel shows.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class ForecastCard : public engine::Behaviour {
public:
    struct Look {
        std::shared_ptr<engine::Sprite> picture;
        glm::vec4 cardColor{1.f};
        glm::vec4 labelColor{0.f, 0.f, 0.f, 1.f};
        std::string label;
        std::string text;
    };

    engine::Ref<engine::Image> card;
    engine::Ref<engine::Image> picture;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Text> text;
    Look day;
    Look night;

    void OnEnable() override;
};

}  // namespace game
