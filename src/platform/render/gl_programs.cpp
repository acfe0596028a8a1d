// Shader sources and their compilation. GLSL 3.30 on the desktop, 3.00 ES on phones.
#include "platform/render/gl_programs.h"

#include <stdexcept>

#include <epoxy/gl.h>

namespace tg {

namespace {

#ifdef __ANDROID__
// Holds the GLSL text and builds the five programs of GlPrograms from it. The bodies carry no
// version line: compile() puts kHeader in front, so the same text serves desktop and phone.
// build() runs each pair of shaders through link(), which throws with the driver's log when a step
// fails, and the sky and blit programs share one vertex shader. After that loc() looks up uniforms
// by name and remembers them. All of it needs a current GL context, release() included.
const char* kHeader = "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
#else
// The version line has to come first in a shader. Desktop GLSL does without the precision lines,
// while ES has no default precision for floats in fragment shaders or for sampler2DShadow.
const char* kHeader = "#version 330 core\n";
#endif

// An attribute holds at most four floats, so the model matrix comes in as four columns and the
// normals' matrix as three. Locations 3 to 6 mean the same in kDepthVs, so one instance layout
// fits both. The normal is left unnormalised, since interpolation would change its length anyway;
// the fragment shader does it.
const char* kSurfaceVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: where the object is, and its normals' matrix.
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
void main() {
    vec4 w = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vUv = aUv;
    vShadow = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

// A small physically based surface: metallic and glossiness as the "Standard" shader has them.
const char* kSurfaceFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform vec2 uUvOffset;
uniform vec2 uUvScale;
uniform int uLit;
uniform float uMetallic;
uniform float uGloss;
uniform vec3 uAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uCamPos;
uniform int uLampCount;
uniform vec4 uLampPos[8];   // w: 1 for a spot
uniform vec4 uLampColor[8]; // w: range
uniform vec4 uLampDir[8];   // w: cosine of half the cone
uniform sampler2DShadow uShadowMap;
uniform int uShadowOn;
uniform int uShadowSoft;
uniform float uShadowTexel;
uniform vec4 uFog; // start, end, on
uniform vec3 uFogColor;
out vec4 fragColor;

vec3 fogged(vec3 c) {
    if (uFog.z < 0.5) return c;
    float d = length(uCamPos - vWorld);
    return mix(c, uFogColor, clamp((d - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0));
}

float sunShadow() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float z = p.z - 0.002;
    if (uShadowSoft == 0) return texture(uShadowMap, vec3(p.xy, z));
    float s = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y) s += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, z));
    return s / 9.0;
}

vec3 light(vec3 n, vec3 v, vec3 l, vec3 radiance, vec3 diffuse, vec3 f0, float shininess) {
    float ndl = max(dot(n, l), 0.0);
    if (ndl <= 0.0) return vec3(0.0);
    vec3 h = normalize(l + v);
    vec3 fresnel = f0 + (1.0 - f0) * pow(1.0 - max(dot(h, v), 0.0), 5.0);
    vec3 specular = fresnel * (shininess + 8.0) / 8.0 * pow(max(dot(n, h), 0.0), shininess);
    return (diffuse + specular) * radiance * ndl;
}

void main() {
    vec2 st = vUv * uUvScale + uUvOffset;
    vec4 albedo = uColor * texture(uTex, vec2(st.x, 1.0 - st.y));
    if (uLit == 0) {
        fragColor = vec4(fogged(albedo.rgb), albedo.a);
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCamPos - vWorld);
    vec3 diffuse = albedo.rgb * (1.0 - uMetallic);
    vec3 f0 = mix(vec3(0.04), albedo.rgb, uMetallic);
    float shininess = exp2(uGloss * 10.0 + 1.0);
    vec3 c = uAmbient * (diffuse + f0 * (0.3 + 0.7 * uGloss));
    float shade = uShadowOn == 1 ? sunShadow() : 1.0;
    c += light(n, v, -uSunDir, uSunColor * shade, diffuse, f0, shininess);
    for (int i = 0; i < uLampCount; ++i) {
        vec3 toLamp = uLampPos[i].xyz - vWorld;
        float d = length(toLamp);
        vec3 l = toLamp / max(d, 1e-4);
        float fall = clamp(1.0 - d / uLampColor[i].w, 0.0, 1.0);
        fall *= fall;
        if (uLampPos[i].w > 0.5) {
            float inner = mix(uLampDir[i].w, 1.0, 0.2);
            fall *= smoothstep(uLampDir[i].w, inner, dot(-l, uLampDir[i].xyz));
        }
        c += light(n, v, l, uLampColor[i].rgb * fall, diffuse, f0, shininess);
    }
    fragColor = vec4(fogged(c), albedo.a);
}
)";

// One triangle that covers the screen, made from the vertex number without any buffer: vertices 0,
// 1 and 2 give p = (0, 0), (2, 0) and (0, 2), which is (-1, -1), (3, -1) and (-1, 3) on screen.
// The visible part has vUv running from 0 to 1. Draw it with three vertices.
const char* kFullscreenVs = R"(
out vec2 vNdc;
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = p * 2.0 - 1.0;
    vUv = p;
    gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";

// A gradient sky, or a panorama turned by "_Rotation" degrees about the vertical.
const char* kSkyFs = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec4 uTint;
uniform vec4 uHorizon;
uniform vec4 uGround;
uniform sampler2D uTex;
uniform int uHasTex;
uniform float uRotation;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec4 uFog; // z: on
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(p.xyz / p.w);
    vec3 c;
    if (uHasTex == 1) {
        float a = radians(uRotation);
        vec3 r = vec3(cos(a) * d.x - sin(a) * d.z, d.y, sin(a) * d.x + cos(a) * d.z);
        vec2 uv = vec2(atan(r.x, r.z) / 6.2831853 + 0.5, acos(clamp(r.y, -1.0, 1.0)) / 3.1415927);
        c = textureLod(uTex, uv, 0.0).rgb * uTint.rgb; // no mip jump at the panorama's seam
    } else if (d.y >= 0.0) {
        c = mix(uHorizon.rgb, uTint.rgb, pow(d.y, 0.5));
    } else {
        c = mix(uHorizon.rgb, uGround.rgb, pow(-d.y, 0.4));
    }
    c += uSunColor * pow(max(dot(d, -uSunDir), 0.0), 900.0);
    // With fog, below the horizon is all fog and the band just above it fades into it: where
    // the ground ends nothing shows.
    if (uFog.z > 0.5) c = mix(uFogColor, c, smoothstep(0.0, 0.12, d.y));
    fragColor = vec4(c, 1.0);
}
)";

// Applies the same light matrix and model columns as the surface shader's vShadow, so a surface
// looks itself up where this pass has drawn it. Normals and texture coordinates are not needed for
// depth.
const char* kDepthVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0); }
)";

// The depth comes from gl_Position; the colour is a constant and tells nothing.
const char* kDepthFs = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Positions count from the top left with y downwards, in the units of uScreen, while GL has y
// upwards, hence the flip. On a screen of 800 by 600, (0, 0) becomes (-1, 1) and (800, 600)
// becomes (1, -1).
const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The vertex colour tints the texture, alpha included, so a plain white texture gives flat colour.
const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

// Copies the colour and sets alpha to 1, whatever the source holds there.
const char* kBlitFs = R"(
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTex, vUv).rgb, 1.0); }
)";

// The caller owns the shader returned. On failure the log is read before the shader is deleted, as
// it goes with it; `what` tells in the message which program was being built.
GLuint compile(GLenum kind, const char* body, const char* what) {
    GLuint s = glCreateShader(kind);
    const char* parts[] = {kHeader, body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zeroed, so the message is still a valid string if the driver writes nothing; a longer
        // log is cut to fit.
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader ") + what + ": " + log);
    }
    return s;
}

void link(GlProgram& p, const char* vs, const char* fs, const char* what) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, what), f = compile(GL_FRAGMENT_SHADER, fs, what);
    // Stored in `p` before linking, so after a failed link release() still finds the program and
    // deletes it.
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // Deleting an attached shader only marks it: GL keeps it until the program is gone, so linking
    // is not disturbed.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("program ") + what + ": " + log);
    }
}

} // namespace

// GL answers -1 for a name the program does not use, and that is remembered too; setting a uniform
// at -1 does nothing. Ask only after the program is linked.
int GlProgram::loc(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end())
        return it->second;
    return locations_[name] = glGetUniformLocation(id, name);
}

void GlPrograms::build() {
    link(surface, kSurfaceVs, kSurfaceFs, "surface");
    link(sky, kFullscreenVs, kSkyFs, "sky");
    link(depth, kDepthVs, kDepthFs, "depth");
    link(ui, kUiVs, kUiFs, "ui");
    link(blit, kFullscreenVs, kBlitFs, "blit");
}

// An id of 0 means not built, so this also works after a build() that threw halfway, and a second
// call does nothing.
void GlPrograms::release() {
    for (GlProgram* p : {&surface, &sky, &depth, &ui, &blit})
        if (p->id)
            glDeleteProgram(p->id), p->id = 0;
}

} // namespace tg
