#include "engine/base/Exceptions.h"
#include "engine/render/mesh/DetailLevels.h"
#include "engine/scene/Description.h"

namespace WendraGame {

namespace {

/// Sets the shape's fields that the map names. The keys of a part itself are left to the caller.
void ReadShape(Shape& shape, const DataNode& map) {
    for (const DataNode& entry : map.AsMap()) {
        if (entry.key == "material" || entry.key == "follows" || entry.key == "blendShapes") continue;
        const FieldInfo* field = Codec::RecordInfo<Shape>().FindField(entry.key);
        if (!field) entry.Fail("a shape has no '" + entry.key + "'");
        field->Read(&shape, entry, {});
    }
}

MeshPart ReadPart(const DataNode& node) {
    if (!node.Find("shape")) node.Fail("expected a 'shape'");
    MeshPart part;
    ReadShape(part.shape, node);
    if (const DataNode* material = node.Find("material")) Codec::Read(part.material, *material);
    if (const DataNode* follows = node.Find("follows")) Codec::Read(part.follows, *follows);
    if (const DataNode* blendShapes = node.Find("blendShapes")) {
        for (const DataNode& entry : blendShapes->AsMap()) {
            ReadShape(part.blendShapes.emplace_back(entry.key, part.shape).second, entry);
        }
    }
    return part;
}

}

void Shape::Describe(Description<Shape>& d) {
    d.Field("shape", &Shape::kind);
    d.Field("size", &Shape::size);
    d.Field("radius", &Shape::radius);
    d.Field("topRadius", &Shape::topRadius);
    d.Field("height", &Shape::height);
    d.Field("depth", &Shape::depth);
    d.Field("thickness", &Shape::thickness);
    d.Field("round", &Shape::round);
    d.Field("corner", &Shape::corner);
    d.Field("arc", &Shape::arc);
    d.Field("slice", &Shape::slice);
    d.Field("points", &Shape::points);
    d.Field("path", &Shape::path);
    d.Field("radii", &Shape::radii);
    d.Field("heights", &Shape::heights);
    d.Field("smooth", &Shape::smooth);
    d.Field("segments", &Shape::segments);
    d.Field("taper", &Shape::taper);
    d.Field("bend", &Shape::bend);
    d.Field("position", &Shape::position);
    d.Field("rotation", &Shape::rotation);
    d.Field("scale", &Shape::scale);
    d.Field("mirror", &Shape::mirror);
    d.Field("onto", &Shape::onto);
    d.Field("color", &Shape::color);
    d.Field("gradient", &Shape::gradient);
}

std::shared_ptr<Mesh> Mesh::LoadResource(const ResourceFile& file) {
    const auto mesh = std::make_shared<Mesh>(FromData(file.ReadData(), {}));
    mesh->name = file.Name();
    return mesh;
}

Mesh Mesh::FromData(const DataNode& node, const ReadContext&) {
    std::vector<MeshPart> parts;
    for (const DataNode& part : node.IsList() ? std::span(node.items) : std::span(&node, 1)) {
        parts.push_back(ReadPart(part));
    }
    try {
        Mesh mesh = BuildMesh(parts);
        mesh.SetDetails(std::make_shared<DetailLevels>(std::move(parts)));
        return mesh;
    } catch (const ArgumentException& problem) {
        node.Fail(problem.what());
    }
}

}
