/*
 * Keeps a room listed in the component registry from construction to destruction.
 */
#include "engine/render/Room.h"

#include "engine/render/ComponentRegistry.h"

namespace engine {

Room::Room() {
    ComponentRegistry<Room>::Add(this);
}
Room::~Room() {
    ComponentRegistry<Room>::Remove(this);
}

}  // namespace engine
