// The renderer's shader programs (internal to the renderer; GL types kept out of the header).
#pragma once
#include <string>
#include <unordered_map>

namespace tg {

class GlProgram {
public:
    unsigned id = 0;
    // Uniform location by name, looked up once.
    int loc(const char* name);

private:
    std::unordered_map<std::string, int> locations_;
};

struct GlPrograms {
    GlProgram surface; // "Standard", "Unlit", "Transparent" and lines
    GlProgram sky;
    GlProgram depth; // the sun's shadow map
    GlProgram ui;
    GlProgram blit;

    // Throws std::runtime_error with the compiler's log when a program fails.
    void build();
    void release();
};

} // namespace tg
