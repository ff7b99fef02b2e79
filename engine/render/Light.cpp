/*
 * Keeps each light in the component registry from construction to destruction.
 */
#include "engine/render/Light.h"

#include "engine/render/ComponentRegistry.h"

namespace engine {

Light::Light() {
    ComponentRegistry<Light>::Add(this);
}
Light::~Light() {
    ComponentRegistry<Light>::Remove(this);
}

}  // namespace engine
