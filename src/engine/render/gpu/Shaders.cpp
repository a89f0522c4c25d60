/*
 * Builds the programs that draw flat shapes and lit meshes, each from a set of feature bits. The
 * bits become preprocessor switches in front of one of two pairs of GLSL sources, so a program
 * holds only the code that its surface needs. The constructor compiles and links both stages under
 * the same switches, which keeps the values passed between them matched. After that, the setters
 * write uniforms to the program in use and find each location through a cache kept by name.
 */
#include "engine/render/gpu/Shaders.h"

#include "engine/base/Exceptions.h"

namespace WendraGame::gpu {

namespace {

/// In the order of Feature's bits.
constexpr std::string_view FEATURE_NAMES[] = {
    "MESH",        "TEXTURED",  "DISTANCE_FIELD", "OUTLINE",       "CUTOUT",
    "SOLID",       "LIT",       "EXTRA_LIGHTS",   "SHADOWED",      "FOG",
    "DISSOLVE",    "SWIRL",     "DEPTH_ONLY",     "GREYSCALE",     "VERTEX_LIT",
    "SHADE_TINTS", "TWO_SIDED", "PIXEL_LIGHTS",   "GROUND_SHADES", "SHADES_WITHIN"};

// Textures hold, and all programs write, colours that are already multiplied by their alpha.

constexpr std::string_view FLAT_VERTEX = R"(
uniform mat4 worldToClip;
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 vertexUv;
layout(location = 2) in vec4 vertexColor;
out vec2 uv;
out vec4 color;

void main() {
    gl_Position = worldToClip * vec4(position, 1.0);
    uv = vertexUv;
    color = vec4(vertexColor.rgb * vertexColor.a, vertexColor.a);
}
)";

// DISTANCE_FIELD takes precedence over TEXTURED, and OUTLINE counts only within it. The texture's
// alpha less the edge is divided by how much it changes over a pixel, so the border stays about a
// pixel wide at any size, plus the softness. With edge 0.5, a change of 0.1 and no softness, alpha
// 0.5 covers half, and 0.55 covers the pixel fully. The outline is what a border moved out by its
// width covers beyond the face, so the two never add up to more than 1. Greyscale is a weighted
// sum, so it may work on colours already multiplied by alpha.
constexpr std::string_view FLAT_FRAGMENT = R"(
uniform sampler2D image;
uniform vec3 field; // edge, softness, outline width
uniform vec4 outlineColor;
uniform float cutoff;
in vec2 uv;
in vec4 color;
out vec4 result;

void main() {
    result = color;
#if DISTANCE_FIELD
    float inside = texture(image, uv).a - field.x;
    float ramp = max(length(vec2(dFdx(inside), dFdy(inside))), 0.001) + field.y;
    float face = clamp(inside / ramp + 0.5, 0.0, 1.0);
    result *= face;
#if OUTLINE
    float outline = clamp((inside + field.z) / ramp + 0.5, 0.0, 1.0) - face;
    result += vec4(outlineColor.rgb, 1.0) * (outlineColor.a * color.a * outline);
#endif
#elif TEXTURED
    result *= texture(image, uv, -0.5); // the bias keeps shrunken pictures crisp
#endif
#if GREYSCALE
    result.rgb = vec3(dot(result.rgb, vec3(0.299, 0.587, 0.114)));
#endif
#if CUTOUT
    if (result.a < cutoff) discard;
#endif
}
)";

// Lighting, shared by both stages: corner-lit surfaces are lit in the vertex stage, the others per pixel.
constexpr std::string_view LIGHTING = R"(
uniform vec3 toSun;
uniform vec4 sunColor;
uniform vec4 skyAmbient;
uniform vec4 groundAmbient;
uniform vec3 finish; // gloss, rim, 1 to light the back as a front
uniform vec4 highlightColor; // alpha is how much it counts
uniform vec4 shadeColor;
uniform vec4 lightPlaces[MAX_EXTRA_LIGHTS]; // as `eye`
uniform vec4 lightColors[MAX_EXTRA_LIGHTS]; // alpha is 1 / range squared

vec3 ExtraLight(vec3 at, vec3 facing) {
    vec3 light = vec3(0.0);
    for (int i = 0; i < EXTRA_LIGHT_COUNT; i++) {
        vec3 toLight = lightPlaces[i].xyz - at * lightPlaces[i].w;
        float squared = dot(toLight, toLight) + 1e-6;
        float reach = max(1.0 - squared * lightColors[i].a, 0.0);
        light += lightColors[i].rgb * reach * reach * max(dot(facing, toLight) * inversesqrt(squared) * 0.7 + 0.3, 0.0);
    }
    return light;
}

// How much the sun lights a surface facing that way, before shadows.
float SunOn(vec3 facing) {
    return smoothstep(-0.3, 1.0, dot(facing, toSun));
}

// The sky's light on a surface facing that way, from the ground's below to the sky's above.
vec3 SkyLight(vec3 facing) {
    return mix(groundAmbient.rgb, skyAmbient.rgb, facing.y * 0.5 + 0.5);
}

// A matte colour in `light`, of which `sun` is what is left of the sun after shadows: shade deepens a colour instead
// of greying it.
vec3 Matte(vec3 base, vec3 light, float sun) {
    return base * light * mix(vec3(1.0), base, 0.25 * (1.0 - sun));
}

// Sunlight wraps well around a shape, and shade deepens a colour instead of greying it. `sun` is what is left of
// the sun after shadows.
vec3 Shaded(vec3 base, vec3 at, vec3 facing, vec3 view, float sun) {
#if SHADE_TINTS
    base = mix(base, shadeColor.rgb, shadeColor.a * (1.0 - sun));
    base = mix(base, highlightColor.rgb, highlightColor.a * sun * sun * sun);
#endif
    vec3 light = SkyLight(facing) + sunColor.rgb * sun;
#if EXTRA_LIGHTS && !PIXEL_LIGHTS
    light += ExtraLight(at, facing);
#endif
    vec3 shaded = Matte(base, light, sun);

    float glint = max(dot(facing, normalize(view + toSun)), 0.0);
    glint = glint / (glint + (1.0 - glint) * (16.0 + 80.0 * finish.x));
    float edge = 1.0 - max(dot(facing, view), 0.0);
    vec3 sheen = sunColor.rgb * (2.2 * finish.x * glint * glint * sun);
    return shaded + sheen + light * mix(base, vec3(1.0), 0.4) * (finish.y * edge * edge * edge);
}

#if PIXEL_LIGHTS
// What Shaded gives back of each unit of light that falls on the surface, apart from the sun's sheen: a light added
// later is added so.
vec3 LightTaken(vec3 base, vec3 facing, vec3 view, float sun) {
    float edge = 1.0 - max(dot(facing, view), 0.0);
    return base * mix(vec3(1.0), base, 0.25 * (1.0 - sun)) + mix(base, vec3(1.0), 0.4) * (finish.y * edge * edge * edge);
}
#endif
)";

// The attribute locations must agree with those that the mesh upload fills. The place looked up in
// the shadow map is first moved along the normal, which keeps a surface from shading itself.
// Corner-lit colours are worked out twice, in full sun and in none, for the pixels to blend
// between. An ellipse with its middle at x = 4 and a half width of 2 has the scale 0.5, so x = 5
// gives 0.5 and x = 6 gives 1, its rim. That offset is linear over a triangle and its length is
// not, so the length is left to the pixels.
constexpr std::string_view MESH_VERTEX = R"(
uniform mat4 worldToClip;
uniform mat4 toWorld;
uniform mat3 normalToWorld;
uniform mat4 worldToShadow;
uniform float shadowOffset;
uniform vec4 tint;
uniform vec4 uvTransform;
uniform vec4 eye; // a place, or with w = 0 the direction towards an orthographic camera
uniform vec4 fogPlane;
#if GROUND_SHADES
uniform vec4 shadeEllipses[GROUND_SHADE_COUNT]; // the middle in x and z, then 1 / the half width and depth
uniform vec4 shadeColors[GROUND_SHADE_COUNT];
#if !SHADES_WITHIN
out vec2 shadeAcross[GROUND_SHADE_COUNT]; // within the ellipse where shorter than 1
#endif
#endif
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 vertexUv;
layout(location = 2) in vec4 vertexColor;
layout(location = 3) in vec3 vertexNormal;
out vec2 uv;
out vec4 color;
out vec3 normal;
out vec3 place;
out vec3 toEye;
out vec3 shadowPlace;
out float fogDepth; // linear over a triangle, so exact at every pixel
#if VERTEX_LIT && TEXTURED
out vec4 cornerLight; // the sky's light, and in alpha how much of the sun reaches the surface before shadows
#elif VERTEX_LIT
out vec4 litColor; // in full sun, with the surface's alpha
out vec3 unlitColor; // in full shadow
#endif
#if PIXEL_LIGHTS
out vec3 lightTaken;
#endif

void main() {
    place = (toWorld * vec4(position, 1.0)).xyz;
    gl_Position = worldToClip * vec4(place, 1.0);
    uv = vertexUv * uvTransform.xy + uvTransform.zw;
    color = vertexColor * tint;
    normal = normalize(normalToWorld * vertexNormal);
    toEye = eye.xyz - place * eye.w;
    shadowPlace = (worldToShadow * vec4(place + normal * shadowOffset, 1.0)).xyz;
    fogDepth = dot(fogPlane, vec4(place, 1.0));
#if VERTEX_LIT && TEXTURED
    cornerLight = vec4(SkyLight(normal), SunOn(normal));
#elif VERTEX_LIT
    vec3 view = normalize(toEye);
    litColor = vec4(Shaded(color.rgb, place, normal, view, SunOn(normal)), color.a);
    unlitColor = Shaded(color.rgb, place, normal, view, 0.0);
#endif
#if PIXEL_LIGHTS
    lightTaken = LightTaken(color.rgb, normal, view, SunOn(normal));
#endif
#if GROUND_SHADES && SHADES_WITHIN && VERTEX_LIT && !TEXTURED
    // As the shade drawn over the surface would blend with it, in sun and in shadow alike.
    for (int i = 0; i < GROUND_SHADE_COUNT; i++) {
        litColor.rgb = mix(litColor.rgb, shadeColors[i].rgb, shadeColors[i].a);
        unlitColor = mix(unlitColor, shadeColors[i].rgb, shadeColors[i].a);
    }
#elif GROUND_SHADES && !SHADES_WITHIN
    for (int i = 0; i < GROUND_SHADE_COUNT; i++) {
        shadeAcross[i] = (place.xz - shadeEllipses[i].xy) * shadeEllipses[i].zw;
    }
#endif
}
)";

constexpr std::string_view MESH_FRAGMENT = R"(
uniform sampler2D image;
uniform highp sampler2DShadow shadowMap;
uniform vec4 emission;
uniform vec2 shadowSettings; // strength, depth bias
uniform vec4 fogColor;
uniform float sliceAmount;
uniform vec4 swirlColors[4];
#if GROUND_SHADES
uniform vec4 shadeColors[GROUND_SHADE_COUNT];
#if !SHADES_WITHIN
in vec2 shadeAcross[GROUND_SHADE_COUNT];
#endif
#endif
in vec2 uv;
in vec4 color;
in vec3 normal;
in vec3 place;
in vec3 toEye;
in vec3 shadowPlace;
in float fogDepth;
#if VERTEX_LIT && TEXTURED
in vec4 cornerLight;
#elif VERTEX_LIT
in vec4 litColor;
in vec3 unlitColor;
#endif
#if PIXEL_LIGHTS
in vec3 lightTaken;
#endif
out vec4 result;

// A wavy pattern from -1 to 1.
float Waves(vec2 point) {
    return sin(point.x + 1.5 * sin(point.y));
}

vec4 Surface() {
    vec4 surface = color;
#if TEXTURED
    vec4 texel = texture(image, uv);
#if SOLID && !CUTOUT
    surface.rgb *= texel.rgb + 1.0 - texel.a;
#else
    surface *= vec4(texel.rgb / max(texel.a, 0.004), texel.a);
#endif
#endif
#if SWIRL
    float across = smoothstep(-0.7, 0.7, Waves(uv * 11.0));
    float along = smoothstep(-0.7, 0.7, Waves(uv.yx * 8.0 + 2.0));
    surface *= mix(mix(swirlColors[0], swirlColors[1], across), mix(swirlColors[2], swirlColors[3], across), along);
#endif
    return surface;
}

// How much of the sun is left after shadows. The map holds every caster clear of its edge by more than a read
// reaches, so a read near the edge or beyond it finds no shadow, and none needs fading out there.
float Unshadowed() {
    vec3 spot = vec3(shadowPlace.xy, min(shadowPlace.z - shadowSettings.y, 0.999));
    // One filtered read softens the edge over a texel, which the map keeps to about a pixel by fitting itself to
    // what throws shadows into the view; each read costs a software rasteriser dearly.
    return 1.0 - (1.0 - texture(shadowMap, spot)) * shadowSettings.x;
}

void main() {
#if !DEPTH_ONLY
#if VERTEX_LIT && !TEXTURED
    // The corners' light gives the colour, and the colour passed along for it is left unread: each value carried to
    // the pixels costs a software rasteriser at every one of them.
    float alpha = litColor.a;
    vec4 surface = vec4(0.0, 0.0, 0.0, alpha);
#else
    float alpha = color.a;
    vec4 surface = Surface();
#endif
#if CUTOUT
    if (surface.a < 0.5 * alpha) discard;
    surface.a = alpha;
#endif
#if DISSOLVE
    if (0.5 + 0.249 * (Waves(uv * 37.0) + Waves(uv.yx * 29.0)) < sliceAmount) discard;
#endif
#if LIT && VERTEX_LIT && TEXTURED
    // A flat matte surface takes the same light all over, found at its corners; the picture, and what shadows leave
    // of the sun, which deepens the picture's colours in shade, differ from pixel to pixel.
#if SHADOWED
    float sun = min(cornerLight.a, Unshadowed());
#else
    float sun = cornerLight.a;
#endif
    surface.rgb = Matte(surface.rgb, cornerLight.rgb + sunColor.rgb * sun, sun);
#elif LIT && VERTEX_LIT
    // Between the corners' colours in sun and in shade: the same as lighting each pixel wherever the sun reaches
    // fully or not at all, and a softer blend only across the edge of a shadow.
#if SHADOWED
    surface.rgb = mix(unlitColor, litColor.rgb, Unshadowed());
#else
    surface.rgb = litColor.rgb;
#endif
#if PIXEL_LIGHTS
    surface.rgb += ExtraLight(place, normalize(normal)) * lightTaken;
#endif
#elif LIT
#if TWO_SIDED
    vec3 facing = normalize(normal) * (gl_FrontFacing ? 1.0 : 1.0 - 2.0 * finish.z);
#else
    vec3 facing = normalize(normal);
#endif
    float sun = SunOn(facing);
#if SHADOWED
    sun = min(sun, Unshadowed());
#endif
    surface.rgb = Shaded(surface.rgb, place, facing, normalize(toEye), sun);
#endif
    surface.rgb += emission.rgb;
    // As the shade drawn over the surface would blend with it; the fog then fogs both alike.
#if GROUND_SHADES && !SHADES_WITHIN
    for (int i = 0; i < GROUND_SHADE_COUNT; i++) {
        if (dot(shadeAcross[i], shadeAcross[i]) < 1.0)
            surface.rgb = mix(surface.rgb, shadeColors[i].rgb, shadeColors[i].a);
    }
#elif GROUND_SHADES && (!VERTEX_LIT || TEXTURED)
    for (int i = 0; i < GROUND_SHADE_COUNT; i++) {
        surface.rgb = mix(surface.rgb, shadeColors[i].rgb, shadeColors[i].a);
    }
#endif
#if FOG
    surface.rgb = mix(surface.rgb, fogColor.rgb, clamp(fogDepth, 0.0, 1.0));
#endif
    result = vec4(min(surface.rgb, 1.0) * surface.a, surface.a);
#endif
}
)";

// Only the MESH bit chooses the pair, vertex stage first; the other bits merely switch parts of it
// on.
std::pair<std::string_view, std::string_view> SourcesOf(unsigned features) {
    if (features & MESH) return {MESH_VERTEX, MESH_FRAGMENT};
    return {FLAT_VERTEX, FLAT_FRAGMENT};
}

// This text has to come first in the source, since GLSL accepts nothing but blanks and comments
// before the version line. Both counts are two-bit fields within the features, so they run from 0
// to 3. The light arrays are sized by the maximum and not by the count, because an array of no
// elements is not allowed and the lighting code declares them even for a surface without extra
// lights.
std::string Preamble(unsigned features) {
    std::string text = fmt::format("#version 300 es\nprecision highp float;\n#define MAX_EXTRA_LIGHTS {}\n"
                                   "#define EXTRA_LIGHT_COUNT {}\n#define GROUND_SHADE_COUNT {}\n",
                                   MAX_EXTRA_LIGHTS, features >> EXTRA_LIGHT_COUNT_SHIFT & 3,
                                   features >> GROUND_SHADE_COUNT_SHIFT & 3);
    // Features that are off are defined too, as 0, because GLSL ES treats an undefined name in an
    // #if as an error. With features = 3, MESH and TEXTURED become 1 and all the others 0. A new
    // feature needs its name at the place of its bit.
    for (size_t bit = 0; bit < std::size(FEATURE_NAMES); bit++) {
        text += fmt::format("#define {} {}\n", FEATURE_NAMES[bit], features >> bit & 1);
    }
    return text;
}

/// Returns what the compiler had to say. The shader goes with the program's linking.
std::string Attach(GLuint program, GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    // Starts as an empty string, and a longer log is cut to 1023 characters and its ending zero. A
    // failed compilation is not acted on here: it makes the linking fail, and this text then goes
    // into the exception.
    char messages[1024] = "";
    glGetShaderInfoLog(shader, sizeof messages, nullptr, messages);
    glAttachShader(program, shader);
    // Only marks the shader for deletion while it is attached; it goes for good once DetachShaders
    // lets go of it.
    glDeleteShader(shader);
    return messages;
}

/// A linked program needs its shaders no more, and a driver keeps a compiled form of each while it is attached.
void DetachShaders(GLuint program) {
    // Room for the two stages that the constructor attaches. The count that comes back bounds the
    // loop, so unfilled places are not read.
    GLuint shaders[2];
    GLsizei count = 0;
    glGetAttachedShaders(program, std::ssize(shaders), &count, shaders);
    for (GLsizei i = 0; i < count; i++) {
        glDetachShader(program, shaders[i]);
    }
}

}

// The vertex stage gets the lighting code only when corners are lit there, while the fragment
// stage of a mesh always has it. The preamble is built anew for each stage, because appending
// changes the string.
Program::Program(unsigned features) : id(glCreateProgram()) {
    const auto [vertex, fragment] = SourcesOf(features);
    const bool mesh = (features & MESH) != 0;
    std::string messages = Attach(
        id, GL_VERTEX_SHADER, Preamble(features).append(mesh && features & VERTEX_LIT ? LIGHTING : "").append(vertex));
    const std::string_view shared = mesh ? LIGHTING : "";
    messages += Attach(id, GL_FRAGMENT_SHADER, Preamble(features).append(shared).append(fragment));
    glLinkProgram(id);
    // Has to follow the linking, which needs both shaders attached. It is done before the result
    // is looked at, so the shaders are released when linking fails as well.
    DetachShaders(id);
    GLint linked = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (!linked) {
        // A constructor that throws does not have its destructor run, so the program is deleted by
        // hand here.
        glDeleteProgram(id);
        throw NotSupportedException(fmt::format("The graphics driver refused shader {:#x}: {}", features, messages));
    }
    // A uniform is written to the program in use, so this comes before the sampler is set. The
    // shadow map needs a unit other than 0, where the picture's sampler stays by default: two
    // kinds of sampler in one program may not share a unit. A program without a shadow map has no
    // such location, and the call is then ignored.
    Use();
    glUniform1i(Location("shadowMap"), SHADOW_TEXTURE_UNIT);
}

Program::~Program() {
    glDeleteProgram(id);
}

// Like the other setters, this writes to whichever program is in use, so this one has to be in use
// first. A uniform that the program's switches left out has location -1, which OpenGL ignores, so
// callers may set it regardless.
void Program::Set(std::string_view uniform, float value) {
    glUniform1f(Location(uniform), value);
}

void Program::Set(std::string_view uniform, Vec2 value) {
    glUniform2fv(Location(uniform), 1, &value.x);
}

void Program::Set(std::string_view uniform, Vec3 value) {
    glUniform3fv(Location(uniform), 1, &value.x);
}

void Program::Set(std::string_view uniform, Vec4 value) {
    glUniform4fv(Location(uniform), 1, &value.x);
}

void Program::Set(std::string_view uniform, Color value) {
    Set(uniform, ToVector(value));
}

// Fills an array uniform from its first element on. The span must not be empty, as its first value
// is taken by reference.
void Program::Set(std::string_view uniform, std::span<const Vec4> values) {
    glUniform4fv(Location(uniform), values.size(), &values.front().x);
}

// Sent without transposing, since glm stores matrices column by column, as OpenGL expects them.
void Program::Set(std::string_view uniform, const glm::mat3& value) {
    glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, &value[0].x);
}

void Program::Set(std::string_view uniform, const Mat4& value) {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, &value[0].x);
}

// Asks the driver once for each name and remembers the answer, -1 included. The answers hold for
// the program's whole life because it is linked only once, in the constructor.
GLint Program::Location(std::string_view uniform) {
    const auto [entry, isNew] = locations.try_emplace(uniform);
    // The name is copied into a string because a string view need not end in the zero that the
    // driver looks for.
    if (isNew) entry->second = glGetUniformLocation(id, std::string(uniform).c_str());
    return entry->second;
}

}
