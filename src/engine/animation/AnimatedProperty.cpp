/*
 * Binds a property path to one live value, so that clips can read and write transforms, blend
 * shapes and described fields alike as a Vec4. Find looks up the component, field or index once;
 * Read and Write then just branch on the kind. Both reach the value through the component, so
 * IsAlive must hold before either is called.
 */
#include "engine/animation/AnimatedProperty.h"

#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

using Kind = PropertyPath::Kind;

AnimatedProperty AnimatedProperty::Find(Ref<SceneObject> animated, const PropertyPath& path) {
    AnimatedProperty property;
    property.kind = path.kind;
    const Ref<SceneObject> object = FindAnimated(animated, path.object);
    if (!object) return property;

    if (path.kind == Kind::Field) {
        const ClassInfo* type = ClassInfo::Find(path.component);
        property.field = type->FindField(path.name);
        for (const auto& candidate : object->ComponentList()) {
            if (!property.component && ClassInfo::Of(*candidate) == type) property.component = candidate.get();
        }
    } else if (path.kind == Kind::BlendShape) {
        const Ref<MeshRenderer> renderer = object->GetComponent<MeshRenderer>();
        // A missing renderer or an unknown shape gives -1, and the component then stays empty,
        // which makes the result not alive.
        property.blendShape = renderer ? renderer->BlendShapeIndex(path.name) : -1;
        if (property.blendShape >= 0) property.component = renderer;
    } else {
        property.component = object->transform;
    }
    return property;
}

bool AnimatedProperty::IsSameAs(const AnimatedProperty& other) const {
    return component == other.component && kind == other.kind && field == other.field && blendShape == other.blendShape;
}

Vec4 AnimatedProperty::Read() const {
    const Transform& transform = *component->transform;
    Vec4 value(0);
    switch (kind) {
    case Kind::Position: return {transform.LocalPosition(), 0};
    case Kind::Rotation:
        // Before the first write the remembered pair is no rotation and zero angles, so an
        // unrotated object reads as zeros.
        return {transform.LocalRotation() == writtenRotation ? writtenAngles : transform.LocalEulerAngles(), 0};
    case Kind::Scale: return {transform.LocalScale(), 0};
    case Kind::Active: value.x = component->sceneObject->ActiveSelf(); break;
    case Kind::BlendShape: value.x = static_cast<MeshRenderer&>(*component).BlendShapeWeight(blendShape); break;
    case Kind::Field: field->GetChannels(component.Get(), &value.x); break;
    }
    return value;
}

void AnimatedProperty::Write(Vec4 value) {
    Transform& transform = *component->transform;
    switch (kind) {
    case Kind::Position: transform.SetLocalPosition(value); break;
    case Kind::Rotation:
        transform.SetLocalEulerAngles(value);
        writtenAngles = value;
        // Read back from the transform rather than computed here, as Read compares for exact
        // equality with what the transform holds.
        writtenRotation = transform.LocalRotation();
        break;
    case Kind::Scale: transform.SetLocalScale(value); break;
    // Blending can give fractions: 0.5 switches the object on, 0.49 off.
    case Kind::Active: component->sceneObject->SetActive(value.x >= 0.5f); break;
    case Kind::BlendShape: static_cast<MeshRenderer&>(*component).SetBlendShapeWeight(blendShape, value.x); break;
    case Kind::Field: field->SetChannels(component.Get(), &value.x); break;
    }
}

}
