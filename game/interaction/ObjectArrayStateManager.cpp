/*
 * Keeps a list of objects and one saved text in step. The index methods and DisableAll change
 * objects and then rewrite the whole list through SaveObjectStates, while Start reads it back
 * through LoadObjectStates. States are matched by position alone, so reordering the array gives
 * saved states to different objects.
 */
#include "game/interaction/ObjectArrayStateManager.h"

#include "engine/prefs/Prefs.h"

namespace game {

void ObjectArrayStateManager::Start() {
    instance = this;
    LoadObjectStates();
}

void ObjectArrayStateManager::DisableObjectByIndex(int index) {
    if (index < 0 || index >= int(objects.size()) || !objects[size_t(index)]) return;
    engine::GameObject& object = *objects[size_t(index)];
    // Hiding comes before Destroy so that Serialize sees an inactive object and writes 0 even if
    // the entry still resolves when the save runs.
    object.SetActive(false);
    engine::Destroy(object);
    SaveObjectStates();
}

void ObjectArrayStateManager::EnableObjectByIndex(int index) {
    if (index < 0 || index >= int(objects.size()) || !objects[size_t(index)]) return;
    objects[size_t(index)]->SetActive(true);
    SaveObjectStates();
}

// Unlike DisableObjectByIndex this only hides, so the entries can be enabled again later.
void ObjectArrayStateManager::DisableAll() {
    for (auto& o : objects)
        if (o) o->SetActive(false);
    SaveObjectStates();
}

std::string ObjectArrayStateManager::Serialize() const {
    std::string out;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (i > 0) out += ',';
        out += objects[i] && objects[i]->activeSelf() ? '1' : '0';
    }
    return out;
}

void ObjectArrayStateManager::SaveObjectStates() {
    engine::Prefs::SetString(prefKey, Serialize());
    engine::Prefs::Save();
}

void ObjectArrayStateManager::LoadObjectStates() {
    if (!engine::Prefs::HasKey(prefKey)) return;
    const std::string stored = engine::Prefs::GetString(prefKey);
    std::vector<std::string> parts;
    size_t from = 0;
    while (true) {
        const size_t comma = stored.find(',', from);
        // For "1,0,1" the commas at 1 and 3 give "1" and "0"; the last search finds none, so the
        // rest of the text becomes the final part.
        parts.push_back(stored.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    for (size_t i = 0; i < objects.size() && i < parts.size(); ++i)
        if (objects[i]) objects[i]->SetActive(parts[i] == "1");
}

void ObjectArrayStateManager::ResetStates() {
    engine::Prefs::DeleteKey(prefKey);
}

}  // namespace game
