// Turns the canvases into the renderer's quads and texts for one frame.
#pragma once

namespace tg {

struct UiBatch;
class World;
class WidgetEvents;

// `events` (may be null) tells which button is held down and which field has the caret.
void paintWidgets(const World& world, UiBatch& batch, const WidgetEvents* events);

} // namespace tg
