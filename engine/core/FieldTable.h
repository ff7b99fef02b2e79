#pragma once
// FieldTable: the tunable fields of a component, readable by name, for the
// scenario runner and tools ("Image.fillAmount", "PickableObject.isClosed").
// Each component describes its own fields once, next to its code:
//
//   SKYMONKEY_FIELDS(Mission3Manager,
//                    .Field("angerTimer", &Mission3Manager::angerTimer)
//                    .Field("CurrentObjective", [](const Mission3Manager& m) { return m.CurrentObjective();
//                    }));
//
// A field is a data member or a getter. Values are read, never written or
// called by name. Behaviours get "enabled" without listing it. Ref fields
// read as the target object's name ("<none>" when absent); enums as ints.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

using FieldValue = std::variant<bool, int, float, std::string, glm::vec2, glm::vec3, glm::vec4>;

// "true", "3", "0.5", "text", "1,0,0,1".
std::string FieldValueText(const FieldValue& v);

namespace detail {
template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {};

template <typename V>
FieldValue ToFieldValue(const V& v) {
    if constexpr (std::is_same_v<V, bool>) {
        return v;
    } else if constexpr (std::is_enum_v<V>) {
        return int(v);
    } else if constexpr (std::is_integral_v<V>) {
        return int(v);
    } else if constexpr (std::is_floating_point_v<V>) {
        return float(v);
    } else if constexpr (std::is_convertible_v<V, std::string>) {
        return std::string(v);
    } else if constexpr (std::is_base_of_v<glm::vec2, V>) {
        return static_cast<const glm::vec2&>(v);
    } else if constexpr (std::is_base_of_v<glm::vec3, V>) {  // a transform's tracked values too
        return static_cast<const glm::vec3&>(v);
    } else if constexpr (std::is_base_of_v<glm::vec4, V>) {
        return static_cast<const glm::vec4&>(v);
    } else if constexpr (IsRef<V>::value) {
        if (!v) return std::string("<none>");
        if constexpr (std::is_base_of_v<GameObject, std::remove_pointer_t<decltype(v.get())>>)
            return v->name;
        else
            return v->gameObject().name;
    } else {
        static_assert(sizeof(V) == 0, "no field value for this member type");
    }
}
}  // namespace detail

class FieldTable {
public:
    using Reader = std::function<FieldValue(const Component&)>;
    struct Field {
        std::string name;
        Reader read;
    };
    struct Entry {
        std::string component;
        std::function<const Component*(const GameObject&)> find;  // first such component on the object
        std::vector<Field> fields;
    };

    static void Add(Entry entry);
    static const Entry* Find(std::string_view component);
    static std::vector<std::string> ComponentNames();
};

template <typename C>
class FieldsOf {
public:
    explicit FieldsOf(std::string component) {
        entry_.component = std::move(component);
        entry_.find = [](const GameObject& go) -> const Component* { return go.GetComponent<C>(); };
        if constexpr (std::is_base_of_v<Behaviour, C>)
            Field("enabled", [](const C& c) { return c.enabled(); });
    }
    template <typename M, typename B>
    requires std::is_base_of_v<B, C> FieldsOf& Field(std::string name, M B::*member) {
        entry_.fields.push_back({std::move(name), [member](const Component& c) {
                                     return detail::ToFieldValue(
                                         static_cast<const B&>(static_cast<const C&>(c)).*member);
                                 }});
        return *this;
    }
    template <typename F>
    requires(std::is_invocable_v<F, const C&> &&
             !std::is_member_pointer_v<F>) FieldsOf& Field(std::string name, F getter) {
        entry_.fields.push_back({std::move(name), [getter](const Component& c) {
                                     return detail::ToFieldValue(getter(static_cast<const C&>(c)));
                                 }});
        return *this;
    }
    bool Done() {
        FieldTable::Add(std::move(entry_));
        return true;
    }

private:
    FieldTable::Entry entry_;
};

// Reads "Component.field" on an object; the error text says what is missing.
struct FieldRead {
    std::optional<FieldValue> value;
    std::string error;
};
FieldRead ReadField(const GameObject& object, std::string_view componentDotField);

}  // namespace engine

#define SKYMONKEY_FIELDS_JOIN2(a, b) a##b
#define SKYMONKEY_FIELDS_JOIN(a, b) SKYMONKEY_FIELDS_JOIN2(a, b)
// Registers the field table of Type (named by its class name without
// namespace) when the program starts.
#define SKYMONKEY_FIELDS(Type, ...)                                                          \
    namespace {                                                                              \
    [[maybe_unused]] const bool SKYMONKEY_FIELDS_JOIN(kFieldTable, __LINE__) =               \
        ::engine::FieldsOf<Type>(::engine::detail::ShortTypeName(#Type)) __VA_ARGS__.Done(); \
    }

namespace engine::detail {
// "game::Mission3Manager" -> "Mission3Manager".
std::string ShortTypeName(std::string_view qualified);
}  // namespace engine::detail
