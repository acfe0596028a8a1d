// One frame: shadow map, each camera into the scaled 3D view, the widgets at full size, then the
// window.
#include "platform/render/gl_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <limits>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/frame_stats.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/gl_programs.h"
#include "platform/render/gl_resources.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/window.h"

namespace tg {

namespace {

// Sets the length of the lamp uniform location arrays and how many "[i]" names lookUpUniforms asks
// for. useSurface indexes those arrays by lamp, so gatherLights must cut its list to this number,
// and the shader's arrays have to be as long.
constexpr int kMaxLamps = 8;
constexpr float kShadowReach = 60; // metres of the main view that get sun shadows

struct Sphere {
    Vec3 centre;
    float radius;
};

// The sphere is centred on the bounds box, with half its diagonal as radius, grown by the longest
// axis of the model matrix. A 2 x 2 x 2 box has a radius of 1.73; scaled by (1, 3, 1) it becomes
// 5.2, larger than needed across the two short axes, which only makes culling more cautious.
Sphere boundsOf(const Mesh& mesh, const Mat4& model) {
    Vec3 c = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
    float r = glm::length(mesh.boundsMax - mesh.boundsMin) * 0.5f;
    float s = std::max(
        {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    return {Vec3(model * Vec4(c, 1)), r * s};
}

// The six planes come from the rows of the view-projection matrix: a point is inside when -w <= x,
// y, z <= w, so row 3 plus or minus another row gives a value that is not negative inside. This
// needs a projection with depth from -1 to 1, as orthoLH_NO makes.
struct Frustum {
    std::array<Vec4, 6> planes;
    explicit Frustum(const Mat4& vp) {
        Mat4 t = glm::transpose(vp);
        planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
        // Dividing all four parts by the normal's length turns the plane test into a distance in
        // world units, which `sees` can compare with a radius.
        for (Vec4& p : planes)
            p /= glm::length(Vec3(p));
    }
    // Rejects a sphere only when it lies wholly behind one plane. One near a corner of the frustum
    // can pass while out of view, which costs a draw but drops nothing visible.
    bool sees(const Sphere& s) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), s.centre) + p.w < -s.radius)
                return false;
        return true;
    }
};

void setMat4(GlProgram& p, const char* name, const Mat4& m) {
    glUniformMatrix4fv(p.loc(name), 1, GL_FALSE, glm::value_ptr(m));
}
void setVec3(GlProgram& p, const char* name, Vec3 v) {
    glUniform3f(p.loc(name), v.x, v.y, v.z);
}
void setColor(GlProgram& p, const char* name, Color c) {
    glUniform4f(p.loc(name), c.r, c.g, c.b, c.a);
}

// The frame's buffers: the 3D view at the quality's scale (multisampled
// when it asks), its resolved copy, and a copy of the finished frame when frames are kept.
struct Targets {
    // The sizes and sample count these buffers were made with; ensureTargets compares them with
    // what the frame wants. The first pair is the window in pixels, the second the scaled 3D view.
    int width = 0, height = 0, sceneW = 0, sceneH = 0, samples = 0;
    // Zero means not made. These three stay zero when samples is 1, and the cameras then draw
    // straight into sceneFbo.
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    GLuint sceneFbo = 0, sceneTex = 0, sceneDepth = 0;
    GLuint finalFbo = 0, finalTex = 0;

    // GL ignores the name zero in deletes, so this works on a set that is empty or partly made.
    // Resetting every field afterwards makes the next ensureTargets and ensureKeptFrame build
    // anew.
    void release() {
        GLuint fbos[] = {msFbo, sceneFbo, finalFbo};
        glDeleteFramebuffers(3, fbos);
        GLuint rbs[] = {msColor, msDepth, sceneDepth};
        glDeleteRenderbuffers(3, rbs);
        GLuint texs[] = {sceneTex, finalTex};
        glDeleteTextures(2, texs);
        *this = {};
    }
};

// The filter must be set because the default one expects mipmaps, and without them the texture
// would be incomplete. Linear filtering smooths the 3D view when it is stretched to the window,
// and clamping keeps opposite edges from blending into each other. The new texture stays bound to
// the active unit.
GLuint colorTexture(int w, int h) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

GLuint renderbuffer(GLenum format, int w, int h, int samples) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    return rb;
}

// Packed as the surface shader's uniforms: pos.w is 1 for a spot and 0 otherwise, color.w is the
// range, and dir.w the cosine of half the spot angle. `distance` serves only to sort the lamps and
// is not sent.
struct Lamp {
    Vec4 pos, color, dir;
    float distance;
};

// One object's placement as the vertex shaders read it, one record per instance.
struct Instance {
    // drawInstances steps through the columns by 16 and 12 bytes, so both matrices must be plain
    // packed floats: 4 x 16 + 3 x 12 = 100 bytes a record. A changed field here needs the
    // attribute setup there changed with it.
    Mat4 model;
    glm::mat3 normal;
};

// A submesh to draw; the same mesh, slot, material and shadow setting draw together in one call.
struct DrawItem {
    // Held by address: the sorts group by it and the draws follow it. The buffers must therefore
    // stay where they are until the pass has drawn, even as later calls of resources->mesh bring
    // in more meshes.
    const GlResources::MeshBuffers* buffers;
    size_t slot;
    const Material* material;
    bool receiveShadows;
    float distance;
    uint32_t instance; // into the pass's placements
};

// Looks at just what one instanced call has to share; distance and placement may differ.
// forEachBatch compares neighbours only, so the list must be sorted by these same fields first.
bool sameBatch(const DrawItem& a, const DrawItem& b) {
    return a.material == b.material && a.buffers == b.buffers && a.slot == b.slot &&
           a.receiveShadows == b.receiveShadows;
}

// Projected size: how many of the view's pixels a sphere spans, at least.
float pixelsAcross(const Sphere& s, const Mat4& proj, bool orthographic, Vec3 eye, int viewHeight) {
    // Pixels per unit of height: for a perspective view at distance 1, for an orthographic one at
    // any distance. With a 90 degree view proj[1][1] is 1, so 1000 pixels of height give 500; a
    // sphere of radius 1 whose near side is 10 away then spans 2 x 1 x 500 / 10 = 100 pixels.
    float scale = proj[1][1] * 0.5f * static_cast<float>(viewHeight);
    if (orthographic)
        return 2 * s.radius * scale;
    float nearest = glm::distance(eye, s.centre) - s.radius;
    // With the eye inside the sphere the division has no meaning; infinity passes every size
    // threshold, so the object is neither culled nor simplified.
    if (nearest <= 0)
        return std::numeric_limits<float>::infinity();
    return 2 * s.radius * scale / nearest;
}

// Detailed meshes this small on screen draw as their bounds box, which looks the same at a few
// pixels and costs a dozen triangles.
constexpr size_t kLodTriangles = 100;

// Processor time of the calling thread alone, so time it spends asleep waiting does not count.
// Only the difference of two readings on the same thread means anything.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace

// Owns the GL objects and the working state of a frame. `placed`, `ordered`, `solid` and `blended`
// are shared by the shadow pass and every camera, so a pass must issue its draws before the next
// one gathers. All of it needs the window's GL context current.
struct GlRenderer::Impl {
    Window& window;
    GlPrograms programs;
    std::unique_ptr<GlResources> resources;
    Targets targets;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    // emptyVao has no attributes: the sky and the final copy draw three vertices without a vertex
    // buffer, yet a core profile still wants a vertex array bound.
    GLuint emptyVao = 0, uiVao = 0, uiVbo = 0, lineVao = 0, lineVbo = 0, lineEbo = 0;
    GLuint instanceVbo = 0;
    // gatherVisible stretches this box by the size of a mesh's bounds and moves it to their
    // centre, so it has to be a cube of side 1 about the origin.
    std::shared_ptr<Mesh> lodBox = Mesh::box();
    // The surface program's uniforms, looked up once.
    struct {
        // Locations belong to the linked program, so lookUpUniforms has to run again if the
        // programs are ever rebuilt.
        GLint viewProj, lightViewProj, camPos, ambient, fog, fogColor, sunDir, sunColor, tex,
            shadowMap, shadowSoft, shadowTexel, lampCount, color, uvOffset, uvScale, lit, metallic,
            gloss, shadowOn;
        std::array<GLint, kMaxLamps> lampPos, lampColor, lampDir;
    } surf{};
    GLint depthLightViewProj = -1;
    // Where each of the frame's mesh renderers is, worked out once for every pass.
    struct Placement {
        Mat4 model;
        Sphere bounds;
    };
    // Index i here goes with item i of lists->meshes. Entries of renderers without a mesh are not
    // filled in and may hold old values, so each pass checks the mesh before it reads one.
    std::vector<Placement> where;
    // Per pass, reused.
    std::vector<Instance> placed, ordered;
    std::vector<DrawItem> solid, blended;
    int maxSamples = 1;
    // True only while finalTex holds the latest drawn frame; readPixels refuses otherwise.
    bool drawn = false;
    Renderer::Stats stats;

    // Per frame.
    const QualityLevel* quality = nullptr;
    // Borrowed, like `quality`, from the caller of `frame`, and set there before anything else
    // runs. Neither should be read outside that call.
    const RenderLists* lists = nullptr; // what is switched on, in scene order
    // Keeps the matrix of the last shadow pass when a frame has none; shadowsOn tells whether it
    // counts.
    Mat4 lightViewProj{1};
    bool shadowsOn = false;
    Vec3 sunDir{0, -1, 0};
    Color sunColor{0, 0, 0, 1};
    Color ambient{0.35f, 0.38f, 0.45f, 1};
    Vec4 fog{0, 1, 0, 0};    // start, end, on
    Vec4 camFog{0, 1, 0, 0}; // the same, ending no farther than the camera's far plane
    Color fogColor;
    std::vector<Lamp> lamps;

    // The programs come first because lookUpUniforms at the end needs them linked. The vertex
    // arrays record their attribute layout here once, so the draws later only bind them and refill
    // the buffers.
    explicit Impl(Window& w) : window(w) {
        programs.build();
        resources = std::make_unique<GlResources>();
        glGenVertexArrays(1, &emptyVao);
        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiVbo);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        // A widget vertex is eight floats: position (2), texture coordinate (2), colour (4).
        // `push` in drawUi writes them in this order and counts vertices as size / 8, so the three
        // places change together.
        constexpr GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(2 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(4 * sizeof(float)));
        glGenVertexArrays(1, &lineVao);
        glGenBuffers(1, &lineVbo);
        glGenBuffers(1, &lineEbo);
        glBindVertexArray(lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
        // The index buffer binding is part of the vertex array's state. Made while lineVao is
        // bound, it comes back with it, and that is how drawLines can fill the index buffer
        // without naming it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, lineEbo);
        describeMeshVertices();
        glBindVertexArray(0);
        glGenBuffers(1, &instanceVbo);
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        lookUpUniforms();
    }

    void lookUpUniforms() {
        GlProgram& p = programs.surface;
        surf.viewProj = p.loc("uViewProj");
        surf.lightViewProj = p.loc("uLightViewProj");
        surf.camPos = p.loc("uCamPos");
        surf.ambient = p.loc("uAmbient");
        surf.fog = p.loc("uFog");
        surf.fogColor = p.loc("uFogColor");
        surf.sunDir = p.loc("uSunDir");
        surf.sunColor = p.loc("uSunColor");
        surf.tex = p.loc("uTex");
        surf.shadowMap = p.loc("uShadowMap");
        surf.shadowSoft = p.loc("uShadowSoft");
        surf.shadowTexel = p.loc("uShadowTexel");
        surf.lampCount = p.loc("uLampCount");
        surf.color = p.loc("uColor");
        surf.uvOffset = p.loc("uUvOffset");
        surf.uvScale = p.loc("uUvScale");
        surf.lit = p.loc("uLit");
        surf.metallic = p.loc("uMetallic");
        surf.gloss = p.loc("uGloss");
        surf.shadowOn = p.loc("uShadowOn");
        for (int i = 0; i < kMaxLamps; ++i) {
            // Array elements are looked up one by one by their full names, "uLampPos[0]" to
            // "uLampPos[7]".
            std::string at = "[" + std::to_string(i) + "]";
            surf.lampPos[i] = p.loc(("uLampPos" + at).c_str());
            surf.lampColor[i] = p.loc(("uLampColor" + at).c_str());
            surf.lampDir[i] = p.loc(("uLampDir" + at).c_str());
        }
        depthLightViewProj = programs.depth.loc("uLightViewProj");
    }

    ~Impl() {
        glFinish(); // the driver's worker threads go idle before anything is freed
        targets.release();
        releaseShadows();
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiVbo);
        glDeleteVertexArrays(1, &lineVao);
        glDeleteBuffers(1, &lineVbo);
        glDeleteBuffers(1, &lineEbo);
        glDeleteBuffers(1, &instanceVbo);
        resources.reset();
        programs.release();
    }

    // Also puts shadowSize back to 0, so ensureShadowMap sees a difference and makes a new map the
    // next time one is wanted.
    void releaseShadows() {
        if (shadowFbo)
            glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex)
            glDeleteTextures(1, &shadowTex);
        shadowFbo = shadowTex = 0;
        shadowSize = 0;
    }

    // ---- buffers that follow the window size and the quality level

    void ensureTargets(int w, int h) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. A request for 8 on a driver that offers 4 gives 4; a request for 0 gives
        // 1, which means no multisampling.
        int samples = std::clamp(quality->antiAliasing, 1, std::max(1, maxSamples));
        // 1920 x 1080 at a scale of 0.75 gives 1440 x 810. At least one pixel is kept, since a
        // tiny window at a low scale could round to zero.
        int sw = std::max(1, static_cast<int>(std::lround(w * quality->resolutionScale)));
        int sh = std::max(1, static_cast<int>(std::lround(h * quality->resolutionScale)));
        if (targets.width == w && targets.height == h && targets.samples == samples &&
            targets.sceneW == sw && targets.sceneH == sh)
            return;
        // Everything goes, the kept copy of the frame too, because that one follows the window
        // size and ensureKeptFrame only checks whether it exists.
        targets.release();
        targets.width = w;
        targets.height = h;
        targets.sceneW = sw;
        targets.sceneH = sh;
        targets.samples = samples;
        if (samples > 1) {
            glGenFramebuffers(1, &targets.msFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, targets.msFbo);
            targets.msColor = renderbuffer(GL_RGBA8, sw, sh, samples);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      targets.msColor);
            targets.msDepth = renderbuffer(GL_DEPTH24_STENCIL8, sw, sh, samples);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      targets.msDepth);
        }
        glGenFramebuffers(1, &targets.sceneFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, targets.sceneFbo);
        targets.sceneTex = colorTexture(sw, sh);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               targets.sceneTex, 0);
        // Needed when samples is 1 and the cameras draw here directly. With multisampling, depth
        // is tested in msDepth and only colour is resolved into this framebuffer.
        targets.sceneDepth = renderbuffer(GL_DEPTH24_STENCIL8, sw, sh, 1);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  targets.sceneDepth);
    }

    // The copy of the finished frame that readPixels reads, made only while frames are kept.
    void ensureKeptFrame() {
        // Targets::release zeroes this name on any change of size, so a framebuffer that exists
        // already has the right size.
        if (targets.finalFbo)
            return;
        glGenFramebuffers(1, &targets.finalFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, targets.finalFbo);
        targets.finalTex = colorTexture(targets.width, targets.height);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               targets.finalTex, 0);
    }

    // A size of zero or less frees the map and leaves shadowSize at 0, which gatherLights reads as
    // no shadows. An unchanged size costs nothing.
    void ensureShadowMap(int size) {
        if (size == shadowSize)
            return;
        releaseShadows();
        if (size <= 0)
            return;
        shadowSize = size;
        glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling then returns the result of comparing a reference depth with the stored one, lit
        // when it is less or equal, instead of the depth itself. The shader has to read the map
        // through a shadow sampler.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        // There is no colour image here; naming none for drawing and reading keeps the framebuffer
        // from counting as incomplete for lack of one.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }

    // ---- lights

    // Lamps and the sun's shadow box follow the camera the player looks through: the main one,
    // or with it switched off (the cab view), the first perspective camera drawn; a map seen from
    // above is never the viewer.
    static const Camera* viewerOf(const World& world, const std::vector<Camera*>& byDepth) {
        // Camera::main may give a camera that lacks the tag, so the tag is checked before it is
        // taken. `byDepth` is sorted, so the fallback is the perspective camera drawn first. The
        // last return can be null or orthographic, and callers must handle null.
        const Camera* main = Camera::main(world);
        if (main && !main->orthographic && main->gameObject()->tag == "MainCamera")
            return main;
        for (const Camera* c : byDepth)
            if (!c->orthographic)
                return c;
        return main;
    }

    // Splits the lights in two: the strongest directional one becomes the sun, the rest become
    // lamps, nearest first. Further directional lights are dropped. Needs placeMeshes to have run,
    // because it ends by drawing the shadow map. Without a sun the colour is black and sunDir
    // keeps its last value.
    void gatherLights(const Camera* main) {
        sunColor = {0, 0, 0, 1};
        const Light* sun = nullptr;
        lamps.clear();
        Vec3 eye = main ? main->transform().position() : Vec3(0);
        for (Light* l : lists->lights.items()) {
            Color c{l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity,
                    1};
            if (l->lightType == Light::Type::Directional) {
                if (!sun || l->intensity > sun->intensity)
                    sun = l;
                continue;
            }
            Vec3 p = l->transform().position();
            // The clamp keeps the half angle between 0.5 and 89.5 degrees, so the cosine stays
            // above zero. A 60 degree spot gives cos 30 = 0.866.
            float cosHalf = std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f));
            // Distance is measured from the eye to the edge of the lamp's reach, so a large far
            // lamp can beat a small near one: range 30 at 35 m gives 5, range 10 at 25 m gives 15.
            // Lamps that reach the eye all count as 0.
            lamps.push_back({Vec4(p, l->lightType == Light::Type::Spot ? 1.0f : 0.0f),
                             Vec4(c.r, c.g, c.b, std::max(l->range, 0.01f)),
                             Vec4(glm::normalize(l->transform().forward()), cosHalf),
                             std::max(0.0f, glm::distance(p, eye) - l->range)});
        }
        std::sort(lamps.begin(), lamps.end(),
                  [](const Lamp& a, const Lamp& b) { return a.distance < b.distance; });
        // The quality's count applies up to kMaxLamps: of 12 lamps with pixelLights at 4 the
        // nearest 4 stay, with pixelLights at 20 the nearest 8. The sort has to come first.
        lamps.resize(std::min<size_t>(lamps.size(), std::min(kMaxLamps, quality->pixelLights)));
        if (sun) {
            // Set before renderShadows below, which takes the light's direction from here.
            sunDir = glm::normalize(sun->transform().forward());
            sunColor = {sun->color.r * sun->intensity, sun->color.g * sun->intensity,
                        sun->color.b * sun->intensity, 1};
        }
        // Cleared every frame and set again only at the end of renderShadows, so a frame without a
        // shadow pass never samples an old map.
        shadowsOn = false;
        // Passing 0 when no sun casts shadows frees the map instead of keeping it idle.
        ensureShadowMap(sun && sun->shadows ? quality->shadowMapSize : 0);
        if (sun && sun->shadows && shadowSize > 0 && main)
            renderShadows(*main);
    }

    // Draws depth from the sun into a box that lies ahead of the viewer. With a reach of 60 the
    // half width r is 30: the box is 60 m wide, centred 30 m in front of the camera, and 240 m
    // deep along the light. A shorter draw distance shrinks it and so sharpens the shadows.
    void renderShadows(const Camera& main) {
        const Transform& t = main.transform();
        float reach = std::min(kShadowReach, quality->drawDistance);
        float r = reach * 0.5f;
        Vec3 centre = t.position() + glm::normalize(t.forward()) * r;
        // With the sun within about 18 degrees of vertical, kUp would be almost parallel to the
        // view direction and lookAt could not build its axes, so another up vector is used.
        Vec3 up = std::abs(sunDir.y) > 0.95f ? kForward : kUp;
        // Looking from the origin makes this a pure rotation. The light-space grid then depends on
        // the sun alone and not on the camera, and the rounding below relies on that.
        Mat4 view = glm::lookAtLH(Vec3(0), sunDir, up);
        // Whole shadow-map texels in light space, so shadows do not crawl as the camera moves.
        float texel = 2 * r / shadowSize;
        // Example: r = 30 and a map of 2048 make a texel 0.0293 m; x = 10.01 is 341.67 texels,
        // rounded down to 341, so the box sits at 9.99 until the camera has moved a whole texel.
        Vec3 c = Vec3(view * Vec4(centre, 1));
        c.x = std::floor(c.x / texel) * texel;
        c.y = std::floor(c.y / texel) * texel;
        // Four times r towards and away from the sun, so that casters well outside the lit area,
        // such as something tall beside it, still reach the map.
        Mat4 proj = glm::orthoLH_NO(c.x - r, c.x + r, c.y - r, c.y + r, c.z - 4 * r, c.z + 4 * r);
        lightViewProj = proj * view;
        Frustum frustum(lightViewProj);

        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        // The clear obeys the scissor, so it must be off. The clear also needs depth writes on,
        // which is how drawCamera leaves them.
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths slightly away from the light, so a surface does not shadow
        // itself through rounding.
        glPolygonOffset(2.0f, 4.0f);
        glDisable(GL_CULL_FACE);
        glUseProgram(programs.depth.id);
        glUniformMatrix4fv(depthLightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        placed.clear();
        solid.clear();
        const auto& meshes = lists->meshes.items();
        for (size_t i = 0; i < meshes.size(); ++i) {
            MeshRenderer* mr = meshes[i];
            if (!mr->castShadows || !mr->mesh)
                continue;
            const Mat4& model = where[i].model;
            const Sphere& bounds = where[i].bounds;
            if (!frustum.sees(bounds))
                continue;
            // The size is counted in shadow-map texels, so the coarse meshes are chosen by what
            // the map can show. With r = 30 and 2048 texels there are 34.1 to the metre, and a
            // sphere of radius 1 spans 68. The eye plays no part in an orthographic view.
            float texels = pixelsAcross(bounds, proj, true, {}, shadowSize);
            const auto& buffers = resources->mesh(shownMesh(*mr, texels));
            auto at = static_cast<uint32_t>(placed.size());
            // The normal matrix is a filler: this pass draws with normals off. The index is taken
            // before the push, so all submeshes of the object share the one record.
            placed.push_back({model, glm::mat3(1)});
            for (size_t s = 0; s < buffers.submeshes.size() && s < mr->materials.size(); ++s) {
                const Material* m = mr->materials[s].get();
                // Transparent submeshes cast no shadow; a slot with a null material does. Material
                // and shadow setting are stored as null and false for all, so that sameBatch tells
                // items apart by mesh and slot alone.
                if (!(m && m->shaderInfo().transparent))
                    solid.push_back({&buffers, s, nullptr, false, 0, at});
            }
        }
        // Depth alone: any material goes with any other.
        std::sort(solid.begin(), solid.end(), [](const DrawItem& a, const DrawItem& b) {
            return a.buffers != b.buffers ? a.buffers < b.buffers : a.slot < b.slot;
        });
        uploadInOrder(solid, {});
        forEachBatch(solid, 0, [&](const DrawItem& item, size_t first, size_t count) {
            drawInstances(*item.buffers, item.slot, first, count, false);
        });
        glDisable(GL_POLYGON_OFFSET_FILL);
        shadowsOn = true;
    }

    // Draws without instancing, for the lines. `first` counts indices, while GL wants a byte
    // offset, hence the multiplication.
    void drawRange(const GlResources::MeshBuffers::Range& r) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(r.first * sizeof(uint32_t)));
        stats.drawCalls++;
        stats.triangles += r.count / 3;
    }

    // The placements of `a` then `b`, in their order, into the instance buffer.
    void uploadInOrder(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b) {
        // After this, record k in the buffer belongs to item k of the two lists laid end to end,
        // so a run of items is also a run of records. Items with instances 2, 0, 1 upload
        // placed[2], placed[0], placed[1]; an object with three submeshes is written three times.
        ordered.clear();
        for (const auto* items : {&a, &b})
            for (const DrawItem& item : *items)
                ordered.push_back(placed[item.instance]);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // New storage on each upload, so the driver need not wait for earlier draws that still
        // read the old contents.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ordered.size() * sizeof(Instance)),
                     ordered.data(), GL_STREAM_DRAW);
    }

    // Calls `draw(first item, first instance, count)` for each run of items that draw together;
    // `base` is the first item's place in the instance buffer.
    template <class F>
    static void forEachBatch(const std::vector<DrawItem>& items, size_t base, F draw) {
        // Sorted items A, A, B with base 0 give draw(A, 0, 2) and draw(B, 2, 1).
        for (size_t i = 0; i < items.size();) {
            size_t j = i + 1;
            while (j < items.size() && sameBatch(items[i], items[j]))
                ++j;
            draw(items[i], base + i, j - i);
            i = j;
        }
    }

    // `count` instances of a submesh, their placements from `first` on in the instance buffer.
    void drawInstances(const GlResources::MeshBuffers& buffers, size_t slot, size_t first,
                       size_t count, bool normals) {
        // The start of the run is set by pointing the attributes at it, not by a base instance.
        // These pointers are stored in the mesh's own vertex array and still show the last run
        // drawn with it, so they are set again on each call.
        glBindVertexArray(buffers.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        auto stride = static_cast<GLsizei>(sizeof(Instance));
        size_t at = first * sizeof(Instance);
        // A matrix attribute takes one location per column: 3 to 6 for the model, 7 to 9 for the
        // normal matrix. The divisor of 1 moves them on once per instance instead of once per
        // vertex.
        for (GLuint c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(3 + c);
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(at + offsetof(Instance, model) + c * 16));
            glVertexAttribDivisor(3 + c, 1);
        }
        for (GLuint c = 0; c < 3; ++c) {
            if (normals) {
                glEnableVertexAttribArray(7 + c);
                glVertexAttribPointer(
                    7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                    reinterpret_cast<void*>(at + offsetof(Instance, normal) + c * 12));
                glVertexAttribDivisor(7 + c, 1);
            } else {
                // The same vertex array serves the camera passes, which leave these on, so the
                // shadow pass has to turn them off itself.
                glDisableVertexAttribArray(7 + c);
            }
        }
        const auto& r = buffers.submeshes[slot];
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(r.first * sizeof(uint32_t)),
                                static_cast<GLsizei>(count));
        stats.drawCalls++;
        stats.triangles += r.count / 3 * count;
    }

    // ---- cameras

    void useSurface(const Camera& cam, const Mat4& viewProj) {
        // Sets what stays the same for a whole camera; applyMaterial then changes only the values
        // of a material. It reads camFog and the lamps, so drawCamera must have worked out the fog
        // first.
        glUseProgram(programs.surface.id);
        glUniformMatrix4fv(surf.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(surf.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        Vec3 eye = cam.transform().position();
        glUniform3f(surf.camPos, eye.x, eye.y, eye.z);
        glUniform3f(surf.ambient, ambient.r, ambient.g, ambient.b);
        glUniform4fv(surf.fog, 1, glm::value_ptr(camFog));
        glUniform3f(surf.fogColor, fogColor.r, fogColor.g, fogColor.b);
        glUniform3f(surf.sunDir, sunDir.x, sunDir.y, sunDir.z);
        glUniform3f(surf.sunColor, sunColor.r, sunColor.g, sunColor.b);
        glUniform1i(surf.tex, 0);
        glUniform1i(surf.shadowMap, 1);
        glUniform1i(surf.shadowSoft, quality->softShadows ? 1 : 0);
        glUniform1f(surf.shadowTexel, shadowSize > 0 ? 1.0f / shadowSize : 0.0f);
        // Uniforms past this count keep the values of earlier frames; the shader must not read
        // beyond it.
        glUniform1i(surf.lampCount, static_cast<int>(lamps.size()));
        for (size_t i = 0; i < lamps.size(); ++i) {
            glUniform4fv(surf.lampPos[i], 1, glm::value_ptr(lamps[i].pos));
            glUniform4fv(surf.lampColor[i], 1, glm::value_ptr(lamps[i].color));
            glUniform4fv(surf.lampDir[i], 1, glm::value_ptr(lamps[i].dir));
        }
        // The shadow map sits on unit 1 and material textures on unit 0. Unit 0 has to be active
        // again at the end, because applyMaterial binds to whichever unit is active.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glActiveTexture(GL_TEXTURE0);
    }

    // Needs the surface program in use and texture unit 0 active, as useSurface leaves them. A
    // null material draws with the defaults of a plain Material, made on the first such call.
    void applyMaterial(const Material* m, bool receiveShadows) {
        static const Material fallback;
        if (!m)
            m = &fallback;
        const Shader& s = m->shaderInfo();
        glUniform4f(surf.color, m->color.r, m->color.g, m->color.b, m->color.a);
        glUniform2f(surf.uvOffset, m->mainTextureOffset.x, m->mainTextureOffset.y);
        glUniform2f(surf.uvScale, m->mainTextureScale.x, m->mainTextureScale.y);
        glUniform1i(surf.lit, s.lit ? 1 : 0);
        glUniform1f(surf.metallic, std::clamp(m->getFloat("_Metallic"), 0.0f, 1.0f));
        glUniform1f(surf.gloss, std::clamp(m->getFloat("_Glossiness"), 0.0f, 1.0f));
        // The object's own setting is not enough: without a shadow pass in this frame there is no
        // valid map to compare with.
        glUniform1i(surf.shadowOn, shadowsOn && receiveShadows ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, resources->texture(m->mainTexture));
    }

    void drawSky(const Material& sky, const Mat4& view, const Mat4& proj) {
        GlProgram& p = programs.sky;
        glUseProgram(p.id);
        Mat4 rotationOnly = view;
        // Drops the camera's position and keeps its rotation, so the sky stays infinitely far
        // away. The inverse then turns points on the screen into directions.
        rotationOnly[3] = Vec4(0, 0, 0, 1);
        setMat4(p, "uInvViewProj", glm::inverse(proj * rotationOnly));
        setColor(p, "uTint", sky.color);
        setColor(p, "uHorizon", sky.getColor("_HorizonColor"));
        setColor(p, "uGround", sky.getColor("_GroundColor"));
        glUniform4fv(p.loc("uFog"), 1, glm::value_ptr(camFog));
        setVec3(p, "uFogColor", Vec3(fogColor.r, fogColor.g, fogColor.b));
        glUniform1i(p.loc("uHasTex"), sky.mainTexture ? 1 : 0);
        glUniform1f(p.loc("uRotation"), sky.getFloat("_Rotation"));
        setVec3(p, "uSunDir", sunDir);
        setVec3(p, "uSunColor", Vec3(sunColor.r, sunColor.g, sunColor.b));
        glUniform1i(p.loc("uTex"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, resources->texture(sky.mainTexture));
        // With the test off GL writes no depth either, so the buffer stays as cleared and
        // everything drawn later covers the sky.
        glDisable(GL_DEPTH_TEST);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        stats.drawCalls++;
        glEnable(GL_DEPTH_TEST);
    }

    void drawCamera(const Camera& cam, const Material* sky) {
        const Rect& r = cam.rect;
        // Both edges are rounded rather than the width, so neighbouring views meet without a gap.
        // Two halves of a 1001 pixel view are 0 to 501 and 501 to 1001. The clamps cut off what
        // lies outside the target.
        int x0 = std::clamp(static_cast<int>(std::lround(r.x * targets.sceneW)), 0, targets.sceneW);
        int y0 = std::clamp(static_cast<int>(std::lround(r.y * targets.sceneH)), 0, targets.sceneH);
        int x1 = std::clamp(static_cast<int>(std::lround((r.x + r.width) * targets.sceneW)), 0,
                            targets.sceneW);
        int y1 = std::clamp(static_cast<int>(std::lround((r.y + r.height) * targets.sceneH)), 0,
                            targets.sceneH);
        if (x1 <= x0 || y1 <= y0)
            return;
        stats.cameras++;
        glViewport(x0, y0, x1 - x0, y1 - y0);
        // A clear ignores the viewport, so without the scissor each camera would wipe the views
        // drawn before it.
        glScissor(x0, y0, x1 - x0, y1 - y0);
        glEnable(GL_SCISSOR_TEST);
        float aspect = static_cast<float>(x1 - x0) / static_cast<float>(y1 - y0);
        // The quality's draw distance shortens perspective views; the map's top-down view keeps its
        // own.
        float farLimit = cam.orthographic ? cam.farClipPlane : quality->drawDistance;
        Mat4 view = cam.viewMatrix(), proj = cam.projectionMatrix(aspect, farLimit);
        // A short draw distance (low quality) brings the fog in with it, so nothing is cut off.
        camFog = fog;
        if (cam.orthographic)
            camFog.z = 0; // the map seen from above keeps its colours
        else if (camFog.z > 0) {
            // With a far plane of 200 and fog from 100 to 400, the end moves in to 190 and the
            // start to 95. Fog that already ends nearer keeps its end.
            float farPlane = std::min(farLimit, cam.farClipPlane);
            camFog.y = std::min(camFog.y, 0.95f * farPlane);
            camFog.x = std::min(camFog.x, 0.5f * camFog.y);
        }
        Mat4 viewProj = proj * view;

        // A depth clear does nothing while depth writes are off.
        glDepthMask(GL_TRUE);
        Color bg = cam.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1);
        switch (cam.clearFlags) {
        case Camera::ClearFlags::Skybox:
            // The sky covers every pixel of the view, so colour is cleared only when there is no
            // sky material, and then to the background colour.
            glClear(sky ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (sky)
                drawSky(*sky, view, proj);
            break;
        case Camera::ClearFlags::SolidColor:
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours of the cameras drawn earlier and puts this one's objects in front of
        // them all.
        case Camera::ClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::Nothing:
            break;
        }

        Frustum frustum(viewProj);
        Vec3 eye = cam.transform().position();
        gatherVisible(cam, frustum, proj, eye, y1 - y0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        // Front faces are clockwise here, the reverse of GL's default; the setting must match the
        // winding of the meshes.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        // After drawSky, which switches to its own program.
        useSurface(cam, viewProj);
        // Same material together, to save state changes, and the same mesh of it in one call.
        std::stable_sort(solid.begin(), solid.end(), [](const DrawItem& a, const DrawItem& b) {
            // Compares exactly the fields sameBatch looks at, so equal items end up side by side.
            // Address order means nothing beyond that grouping, and the stable sort keeps scene
            // order within a group.
            if (a.material != b.material)
                return a.material < b.material;
            if (a.buffers != b.buffers)
                return a.buffers < b.buffers;
            if (a.slot != b.slot)
                return a.slot < b.slot;
            return a.receiveShadows < b.receiveShadows;
        });
        std::sort(blended.begin(), blended.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
        // One upload serves both lists: the solid items start at record 0 and the blended ones at
        // solid.size(), the offset used below.
        uploadInOrder(solid, blended);
        forEachBatch(solid, 0, [&](const DrawItem& item, size_t first, size_t count) {
            applyMaterial(item.material, item.receiveShadows);
            drawInstances(*item.buffers, item.slot, first, count, true);
        });
        drawLines(cam, eye, false);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that the target stays opaque: half-transparent over 1 gives
        // 0.5 + 1 x 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are still hidden by solid ones, but do not block one another.
        glDepthMask(GL_FALSE);
        // Back to front, one at a time.
        for (size_t i = 0; i < blended.size(); ++i) {
            applyMaterial(blended[i].material, blended[i].receiveShadows);
            drawInstances(*blended[i].buffers, blended[i].slot, solid.size() + i, 1, true);
        }
        drawLines(cam, eye, true);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
    }

    void placeMeshes() {
        const auto& meshes = lists->meshes.items();
        where.resize(meshes.size());
        // Runs once a frame, ahead of the shadow pass and the cameras, which all read these
        // entries.
        for (size_t i = 0; i < meshes.size(); ++i)
            if (const MeshRenderer* mr = meshes[i]; mr->mesh) {
                where[i].model = mr->transform().localToWorld();
                where[i].bounds = boundsOf(*mr->mesh, where[i].model);
            }
    }

    // The renderer's mesh, or the coarsest of its coarse versions that strays from it by less
    // than the quality's pixels at `pixels` across.
    const std::shared_ptr<Mesh>& shownMesh(const MeshRenderer& mr, float pixels) const {
        const Mesh& mesh = *mr.mesh;
        // `pixels` spans the bounds' diagonal, so an error in mesh units is pixels x error /
        // diagonal on screen; the division is moved to this side. With a diagonal of 10, 50 pixels
        // and 1 pixel allowed, an error of 0.1 passes (5 < 10) and one of 0.3 stops the walk (15).
        float allowed = quality->coarseError * glm::length(mesh.boundsMax - mesh.boundsMin);
        const std::shared_ptr<Mesh>* shown = &mr.mesh;
        for (;;) {
            const Mesh& at = **shown;
            const std::shared_ptr<Mesh>& c = at.coarse();
            // The slots must match in number, because the callers pair them with the materials.
            // The negated comparison also stops when `pixels` is infinite, even if the error is 0
            // and the product is not a number, so an object around the eye keeps its full mesh.
            if (!c || c->submeshes.size() != mesh.submeshes.size() ||
                !(pixels * at.coarseError() < allowed))
                return *shown;
            shown = &c;
        }
    }

    // What `cam` sees of the mesh renderers, into `solid` and `blended`: inside the frustum,
    // and not smaller on screen than the quality's few pixels.
    void gatherVisible(const Camera& cam, const Frustum& frustum, const Mat4& proj, Vec3 eye,
                       int viewHeight) {
        placed.clear();
        solid.clear();
        blended.clear();
        const GlResources::MeshBuffers* box = nullptr;
        const auto& meshes = lists->meshes.items();
        for (size_t i = 0; i < meshes.size(); ++i) {
            MeshRenderer* mr = meshes[i];
            if (!mr->mesh || !cam.seesLayer(mr->gameObject()->layer))
                continue;
            const Mat4& model = where[i].model;
            const Sphere& s = where[i].bounds;
            if (!frustum.sees(s))
                continue;
            float px = pixelsAcross(s, proj, cam.orthographic, eye, viewHeight);
            if (px < quality->cullPixels) {
                stats.culledBySize++;
                continue;
            }
            // Measured to the centre of the bounds, one value for all submeshes of the object; the
            // blended ones are sorted by it.
            float d = glm::distance(eye, s.centre);
            if (px < quality->lodPixels && mr->mesh->triangleCount() > kLodTriangles &&
                !mr->materials.empty()) {
                const Material* m = mr->materials[0].get();
                // A transparent first material goes on to the normal path below, where it is drawn
                // as a mesh in the blended list.
                if (!(m && m->shaderInfo().transparent)) {
                    // The bounds box, in the first slot's material.
                    const Mesh& mesh = *mr->mesh;
                    // A flat mesh has a side of zero, which would leave the matrix without an
                    // inverse for the normals. A 4 x 0 x 4 plane becomes a box 0.001 thick.
                    Vec3 size = glm::max(mesh.boundsMax - mesh.boundsMin, Vec3(1e-3f));
                    Mat4 m4 = glm::scale(
                        glm::translate(model, (mesh.boundsMin + mesh.boundsMax) * 0.5f), size);
                    // Fetched on first need and kept for the rest of the pass, so all boxes share
                    // one address and can batch.
                    if (!box)
                        box = &resources->mesh(lodBox);
                    auto at = static_cast<uint32_t>(placed.size());
                    placed.push_back({m4, glm::transpose(glm::inverse(glm::mat3(m4)))});
                    solid.push_back({box, 0, m, mr->receiveShadows, d, at});
                    stats.simplified++;
                    continue;
                }
            }
            const auto& buffers = resources->mesh(shownMesh(*mr, px));
            auto at = static_cast<uint32_t>(placed.size());
            // The inverse transpose keeps normals at right angles to the surface under uneven
            // scale, where the model matrix itself would tilt them.
            placed.push_back({model, glm::transpose(glm::inverse(glm::mat3(model)))});
            // Stops at the shorter of the two lists: submeshes without a material slot are not
            // drawn, and surplus materials are ignored.
            for (size_t slot = 0; slot < buffers.submeshes.size() && slot < mr->materials.size();
                 ++slot) {
                const Material* m = mr->materials[slot].get();
                DrawItem item{&buffers, slot, m, mr->receiveShadows, d, at};
                (m && m->shaderInfo().transparent ? blended : solid).push_back(item);
            }
        }
    }

    // Called twice per camera, before blending is switched on and after the blended objects, and
    // each call takes only the lines of its kind. Leaves face culling on again for what follows.
    void drawLines(const Camera& cam, Vec3 eye, bool blendedPass) {
        glDisable(GL_CULL_FACE); // a strip is seen from both sides
        // Lines are placed in world space already: the placement attributes, off in their
        // vertex array, read as the identity.
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttrib4f(3 + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f,
                             c == 2 ? 1.0f : 0.0f, c == 3 ? 1.0f : 0.0f);
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttrib3f(7 + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f,
                             c == 2 ? 1.0f : 0.0f);
        for (LineRenderer* line : lists->lines.items()) {
            if (line->positionCount() < 2 || !cam.seesLayer(line->gameObject()->layer))
                continue;
            const Material* m = line->material.get();
            bool blended = m && m->shaderInfo().transparent;
            if (blended != blendedPass)
                continue;
            // Built anew for each camera, because the shape depends on the eye.
            LineGeometry g = buildLineGeometry(*line, eye);
            if (g.indices.empty())
                continue;
            std::vector<Vertex> verts(g.positions.size());
            for (size_t i = 0; i < verts.size(); ++i)
                verts[i] = {g.positions[i], kUp, g.uvs[i]};
            // The vertex array comes first: the index upload below goes to the buffer recorded in
            // it, and with another one bound it would overwrite that one's indices.
            glBindVertexArray(lineVao);
            glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)),
                         verts.data(), GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(g.indices.size() * sizeof(uint32_t)),
                         g.indices.data(), GL_STREAM_DRAW);
            applyMaterial(m, line->receiveShadows);
            // Must follow applyMaterial, which sets this from the material's shader.
            glUniform1i(surf.lit, 0); // lines show their colour as it is
            drawRange({0, g.indices.size()});
        }
        glEnable(GL_CULL_FACE);
    }

    // ---- widgets

    void drawUi(const UiBatch& batch) {
        // A stretch of vertices with one texture, drawn in one call. Only neighbours are joined,
        // so widgets keep their order and later ones cover earlier ones. Quads with textures A, A,
        // B give (A, 0, 12) and (B, 12, 6).
        struct Run {
            GLuint texture;
            GLint first;
            GLsizei count;
        };
        std::vector<float> v;
        std::vector<Run> runs;
        auto push = [&](GLuint tex, const Vec2(&p)[4], const Vec2(&uv)[4], Color c) {
            if (runs.empty() || runs.back().texture != tex)
                runs.push_back({tex, static_cast<GLint>(v.size() / 8), 0});
            // Two triangles from the four corners, sharing the edge from 0 to 2.
            for (int i : {0, 1, 2, 0, 2, 3})
                v.insert(v.end(), {p[i].x, p[i].y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a});
            runs.back().count += 6;
        };
        for (const UiItem& item : batch.items) {
            if (item.kind == UiItem::Kind::Quad) {
                push(resources->texture(item.quad.texture), item.quad.corners, item.quad.uvs,
                     item.quad.color);
                continue;
            }
            const UiText& t = item.text;
            // The axes carry both the size of the box, as their length in pixels, and its
            // direction, so text can be turned. An empty box is skipped before the divisions
            // below.
            float boxW = glm::length(t.axisX), boxH = glm::length(t.axisY);
            if (boxW <= 0 || boxH <= 0)
                continue;
            Vec2 ux = t.axisX / boxW, uy = t.axisY / boxH;
            int px = std::max(1, static_cast<int>(std::lround(t.fontPixels)));
            const GlResources::TextImage* img =
                resources->text(t.text, px, t.wrap ? static_cast<int>(boxW) : 0, t.alignX);
            float tw = img ? static_cast<float>(img->width) : 0;
            // With no image the font's height stands in, so that a caret can still be lined up in
            // the box.
            float th = img ? static_cast<float>(img->height)
                           : static_cast<float>(resources->fontHeight(px));
            // Alignment 0 is the start, 1 the middle and 2 the end: a text 50 wide in a box of 200
            // starts at 0, 75 or 150. Text larger than its box gives a negative offset and sticks
            // out.
            float x = t.alignX == 1 ? (boxW - tw) * 0.5f : t.alignX == 2 ? boxW - tw : 0;
            float y = t.alignY == 1 ? (boxH - th) * 0.5f : t.alignY == 2 ? boxH - th : 0;
            // Offsets are rounded to whole pixels along the axes, so aligning adds no half-pixel
            // blur to the text.
            Vec2 o = t.origin + ux * std::round(x) + uy * std::round(y);
            if (img) {
                Vec2 p[4] = {o, o + ux * tw, o + ux * tw + uy * th, o + uy * th};
                Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                push(img->texture, p, uv, t.color);
            }
            // A negative caret means none. One past the end of the text is drawn after the last
            // character.
            if (t.caret >= 0) {
                std::string before = t.text.substr(0, std::min<size_t>(t.caret, t.text.size()));
                Vec2 c0 = o + ux * static_cast<float>(resources->textWidth(before, px));
                float ch = static_cast<float>(resources->fontHeight(px));
                Vec2 p[4] = {c0, c0 + ux * 2.0f, c0 + ux * 2.0f + uy * ch, c0 + uy * ch};
                Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                // A white texture lets the caret go through the same program and buffer as the
                // other widgets.
                push(resources->white(), p, uv, t.color);
            }
        }
        if (runs.empty())
            return;
        GlProgram& p = programs.ui;
        glUseProgram(p.id);
        // Corners are in window pixels, so this is the window's size and not that of the scaled 3D
        // view.
        glUniform2f(p.loc("uScreen"), static_cast<float>(targets.width),
                    static_cast<float>(targets.height));
        glUniform1i(p.loc("uTex"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                     GL_STREAM_DRAW);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (const Run& r : runs) {
            glBindTexture(GL_TEXTURE_2D, r.texture);
            glDrawArrays(GL_TRIANGLES, r.first, r.count);
            stats.drawCalls++;
        }
        glDisable(GL_BLEND);
    }

    // ---- the frame

    void frame(World& world, const QualityLevel& q, const RenderLists& kept, bool keep,
               const std::function<void(World&, UiBatch&)>& overlay) {
        int w = window.width(), h = window.height();
        // Leaves before `drawn`, the statistics or the targets are touched, so a frame kept
        // earlier can still be read.
        if (w <= 0 || h <= 0)
            return; // minimised
        quality = &q;
        lists = &kept;
        stats = {};
        ensureTargets(w, h);
        stats.viewWidth = targets.sceneW;
        stats.viewHeight = targets.sceneH;

        // A copy, because the list itself has to stay in scene order. Lower depths draw first, and
        // cameras of equal depth keep their scene order.
        std::vector<Camera*> cameras = lists->cameras.items();
        std::stable_sort(cameras.begin(), cameras.end(),
                         [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
        RenderSettings* settings = RenderSettings::of(world);
        ambient = settings ? settings->ambientLight : Color{0.35f, 0.38f, 0.45f, 1};
        const Material* sky = settings ? settings->skybox.get() : nullptr;
        // The end is held at least 0.1 beyond the start, so the span never becomes zero. A third
        // value of 0 turns the fog off.
        fog =
            settings && settings->fog
                ? Vec4(settings->fogStartDistance,
                       std::max(settings->fogEndDistance, settings->fogStartDistance + 0.1f), 1, 0)
                : Vec4(0, 1, 0, 0);
        fogColor = settings ? settings->fogColor : Color{};
        // The order matters: the shadow pass inside gatherLights reads the placements, and it
        // leaves its own framebuffer and viewport bound, so the scene's are set only afterwards.
        placeMeshes();
        gatherLights(viewerOf(world, cameras));

        glBindFramebuffer(GL_FRAMEBUFFER, targets.samples > 1 ? targets.msFbo : targets.sceneFbo);
        glViewport(0, 0, targets.sceneW, targets.sceneH);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (targets.samples > 1)
            glEnable(GL_MULTISAMPLE);
        for (const Camera* cam : cameras)
            drawCamera(*cam, sky);
        if (targets.samples > 1) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, targets.msFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets.sceneFbo);
            // Resolves the samples into the plain texture. Both rectangles have the same size, as
            // a multisample resolve requires.
            glBlitFramebuffer(0, 0, targets.sceneW, targets.sceneH, 0, 0, targets.sceneW,
                              targets.sceneH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }

        // The 3D view stretched straight into the window, then the widgets at full size over
        // it: no full-size buffer of our own between them.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(programs.blit.id);
        glUniform1i(programs.blit.loc("uTex"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, targets.sceneTex);
        glBindVertexArray(emptyVao);
        // Blending is off at this point, since drawCamera and drawUi both switch it off when they
        // finish, so the view replaces whatever the window held.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        if (overlay) {
            UiBatch batch;
            batch.width = w;
            batch.height = h;
            overlay(world, batch);
            drawUi(batch);
        }

        // The window's buffer is gone after the swap: a copy for readPixels, when asked for.
        drawn = keep;
        if (keep) {
            ensureKeptFrame();
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets.finalFbo);
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindVertexArray(0);
        // Comes after the last draw, because the passes and the widget batch use buffers and
        // textures that belong to `resources`.
        resources->endFrame(world.time().frameCount);
    }

    bool readPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
        if (!drawn)
            return false;
        // The size of the kept frame, which may differ from the window's if that has changed
        // since.
        w = targets.width;
        h = targets.height;
        std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, targets.finalFbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        rgba.resize(raw.size());
        size_t row = static_cast<size_t>(w) * 4;
        // GL returns the bottom row first and the result starts at the top, so rows are copied in
        // reverse: with h = 3, row 0 takes raw row 2.
        for (int y = 0; y < h; ++y)
            std::copy_n(&raw[(h - 1 - y) * row], row, &rgba[y * row]);
        // Alpha is forced to opaque, whatever blending left in the window's buffer.
        for (size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 255;
        return true;
    }
};

GlRenderer::GlRenderer(Window& window) : impl_(std::make_unique<Impl>(window)) {}
// Defined here because destroying the unique_ptr needs Impl complete, which it is only in this
// file.
GlRenderer::~GlRenderer() = default;

void GlRenderer::render(World& world) {
    {
        // The main thread's share; the wait for the picture to show is not the renderer's work.
        FrameStats::Scope timed(world.frameStats(), FrameStats::Render);
        // Processor time is taken next to the scope's own timing, around `frame` alone.
        double cpu = threadCpuSeconds();
        impl_->frame(world, quality(), lists(), keepFrames, overlay);
        impl_->stats.cpuSeconds = threadCpuSeconds() - cpu;
    }
    stats_ = impl_->stats;
    // Comes last: `frame` has to copy the window's buffer before the swap, and the wait here falls
    // outside both timings.
    impl_->window.swap();
}

bool GlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    return impl_->readPixels(rgba, width, height);
}

} // namespace tg
