#pragma once

#include "engine/scene/Codec.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

/// A class's one list of fields and operations, which serves loading, cloning and animation. T is a component or
/// a plain record; Codec.h says what a field may hold. Define Describe in the source file, so that the header needs
/// only Component.h.
template <class T>
class Description {
    /// What FieldInfo's `owner` points at. All components share it, and so share their field code.
    using Owner = std::conditional_t<std::derived_from<T, Component>, Component, T>;

public:
    explicit Description(ClassInfo& info) : info(info) {}

    /// Takes over a base component's entries; call it first. A class with no Describe of its own has its base's.
    template <std::derived_from<Component> Parent>
        requires std::derived_from<T, Parent>
    void Base() {
        DescribeWith(&Parent::Describe);
    }

    /// `changed`, if given, is called after a clip has set the field.
    template <class V, class C>
    void Field(std::string_view name, V C::* member, void (T::*changed)() = nullptr);

    /// A value behind a getter and a setter. The setter runs while loading and cloning, before any hook.
    template <class Getter, class Setter>
    void Property(std::string_view name, Getter get, Setter set);

    /// A key that only files use, as a short way to set fields: `read(T&, const DataNode&, const ReadContext&)`.
    template <class Reader>
    void Shorthand(std::string_view name, Reader read);

    /// A member function of at most one parameter that events in files and in clips may call.
    template <class R, class C, class... Parameter>
    void Operation(std::string_view name, R (C::*method)(Parameter...)) {
        static_assert(sizeof...(Parameter) <= 1);
        const auto call = [method](Component& target, const Argument& argument) {
            (static_cast<T&>(target).*method)(Codec::FromArgument<std::remove_cvref_t<Parameter>>(argument)...);
        };
        info.operations.push_back({name, call, &Codec::ReadArgument<std::remove_cvref_t<Parameter>>...});
    }

    /// Among objects that become active together, lower priorities get OnCreate first. The default is 0.
    void Priority(int priority) { info.priority = priority; }

    /// An object that gets this component and has no `Needed` gets one too.
    template <std::derived_from<Component> Needed>
    void Requires() {
        info.requirements.push_back([](const SceneObject& object) -> std::unique_ptr<Component> {
            return object.GetComponent<Needed>() ? nullptr : MakeComponent<Needed>();
        });
    }

private:
    template <class Declaring>
    void DescribeWith(void (*describe)(Description<Declaring>&)) {
        Description<Declaring> description(info);
        describe(description);
    }

    void Add(std::string_view name, std::unique_ptr<FieldInfo> field) {
        field->name = name;
        info.fields.push_back(std::move(field));
    }

    ClassInfo& info;
};

/// Makes a component class known to scene files and to Clone. Write it once, in the class's source file.
#define WENDRA_COMPONENT(Class)                                                                                        \
    [[maybe_unused]] static const bool Class##IsRegistered =                                                           \
        ::WendraGame::ClassInfo::Register(typeid(Class), #Class, &::WendraGame::fields::DescribeComponent<Class>)

namespace fields {

template <class T>
void DescribeComponent(ClassInfo& info) {
    info.create = []() -> std::unique_ptr<Component> { return MakeComponent<T>(); };
    Description<T>(info).template Base<T>();
}

template <class Owner, class V>
struct Member final : FieldInfo {
    V Owner::* member;
    void (Owner::*changed)();

    Member(V Owner::* member, void (Owner::*changed)()) : member(member), changed(changed) {}

    V& In(const void* owner) const { return static_cast<Owner*>(const_cast<void*>(owner))->*member; }

    void Read(void* owner, const DataNode& node, const ReadContext& context) const override {
        Codec::Read(In(owner), node, context);
    }
    void Copy(const void* from, void* to, const CloneMap& copies) const override {
        Codec::Copy(In(from), In(to), copies);
    }
    int Channels() const override { return Codec::CHANNELS<V>; }
    void GetChannels(const void* owner, float* values) const override { Codec::ToChannels(In(owner), values); }
    void SetChannels(void* owner, const float* values) const override {
        Codec::FromChannels(In(owner), values);
        if (changed) (static_cast<Owner*>(owner)->*changed)();
    }
};

template <class Owner, class V>
struct Accessors final : FieldInfo {
    std::function<V(Owner&)> get;
    std::function<void(Owner&, V)> set;

    V Get(const void* owner) const { return get(*static_cast<Owner*>(const_cast<void*>(owner))); }

    void Read(void* owner, const DataNode& node, const ReadContext& context) const override {
        V value = Get(owner);
        Codec::Read(value, node, context);
        set(*static_cast<Owner*>(owner), std::move(value));
    }
    void Copy(const void* from, void* to, const CloneMap& copies) const override {
        V value{};
        Codec::Copy(Get(from), value, copies);
        set(*static_cast<Owner*>(to), std::move(value));
    }
    int Channels() const override { return Codec::CHANNELS<V>; }
    void GetChannels(const void* owner, float* values) const override { Codec::ToChannels(Get(owner), values); }
    void SetChannels(void* owner, const float* values) const override {
        V value{};
        Codec::FromChannels(value, values);
        set(*static_cast<Owner*>(owner), std::move(value));
    }
};

struct FileOnly final : FieldInfo {
    std::function<void(void*, const DataNode&, const ReadContext&)> read;

    void Read(void* owner, const DataNode& node, const ReadContext& context) const override {
        read(owner, node, context);
    }
};

}

template <class T>
template <class V, class C>
void Description<T>::Field(std::string_view name, V C::* member, void (T::*changed)()) {
    Add(name, std::make_unique<fields::Member<Owner, V>>(static_cast<V Owner::*>(static_cast<V T::*>(member)),
                                                         static_cast<void (Owner::*)()>(changed)));
}

template <class T>
template <class Getter, class Setter>
void Description<T>::Property(std::string_view name, Getter get, Setter set) {
    using V = std::remove_cvref_t<std::invoke_result_t<Getter, T&>>;
    auto field = std::make_unique<fields::Accessors<Owner, V>>();
    field->get = [get](Owner& owner) -> V { return std::invoke(get, static_cast<T&>(owner)); };
    field->set = [set](Owner& owner, V value) { std::invoke(set, static_cast<T&>(owner), std::move(value)); };
    Add(name, std::move(field));
}

template <class T>
template <class Reader>
void Description<T>::Shorthand(std::string_view name, Reader read) {
    auto field = std::make_unique<fields::FileOnly>();
    field->read = [read](void* owner, const DataNode& node, const ReadContext& context) {
        std::invoke(read, static_cast<T&>(*static_cast<Owner*>(owner)), node, context);
    };
    Add(name, std::move(field));
}

template <class T>
const ClassInfo& Codec::RecordInfo() {
    static const ClassInfo info = [] {
        ClassInfo described;
        Description<T> description(described);
        T::Describe(description);
        return described;
    }();
    return info;
}

}
