/*
 * Registers each Outline with its type's ComponentRegistry for exactly its lifetime.
 */
#include "engine/render/Outline.h"

#include "engine/render/ComponentRegistry.h"

namespace engine {

Outline::Outline() {
    ComponentRegistry<Outline>::Add(this);
}
Outline::~Outline() {
    ComponentRegistry<Outline>::Remove(this);
}

}  // namespace engine
