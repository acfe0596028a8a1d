// Widgets on the real engine: buttons and their bindings, sliders, fills and opacity, layout, text
// fields, clicks.
#include <gtest/gtest.h>

#include <functional>

#include "app/game_types.h"
#include "platform/engine/engine.h"
#include "platform/render/ui_batch.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/widget_painter.h"
#include "support/probes.h"

using namespace tg;

namespace {

// At 1280 x 720: the button covers x 100..300, y 100..180 (window pixels from
// the top left); the slider x 440..840, y 340..380; the field x 440..840, y 500..550.
const char* kScene = R"({ "objects": [
  { "id": "p", "name": "Probe", "components": [ { "type": "Probe" } ] },
  { "id": "es", "name": "EventSystem", "components": [ { "type": "EventSystem", "pixelDragThreshold": 12 } ] },
  { "id": "canvas", "name": "Canvas", "components": [ { "type": "Canvas" } ] },
  { "id": "btn", "name": "Botao", "parent": "canvas", "position": [100, -100, 0],
    "components": [
      { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [200, 80] },
      { "type": "Image", "color": [0.2, 0.6, 0.2, 0.5] },
      { "type": "Button", "onClick": [
        { "target": { "ref": "p" }, "component": "Probe", "operation": "Add", "argument": 3 },
        { "target": { "ref": "p" }, "component": "Probe", "operation": "SetNote", "argument": "viagem" } ] } ] },
  { "id": "btn.label", "name": "Texto", "parent": "btn", "components": [ { "type": "Text", "text": "Viagem" } ] },
  { "id": "slider", "name": "Nivel", "parent": "canvas", "position": [0, 0, 0],
    "components": [
      { "type": "RectTransform", "sizeDelta": [400, 40] },
      { "type": "Slider", "minValue": 0, "maxValue": 1, "value": 1.5, "fillRect": { "ref": "slider.fill" },
        "onValueChanged": [ { "target": { "ref": "p" }, "component": "Probe", "operation": "SetAmount", "dynamic": true } ] } ] },
  { "id": "slider.fill", "name": "Preenchimento", "parent": "slider",
    "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] }, { "type": "Image" } ] },
  { "id": "field", "name": "Endereco", "parent": "canvas", "position": [0, -165, 0],
    "components": [
      { "type": "RectTransform", "sizeDelta": [400, 50] },
      { "type": "Image" },
      { "type": "InputField", "textComponent": { "ref": "field.text" }, "placeholder": { "ref": "field.hint" },
        "onEndEdit": [ { "target": { "ref": "p" }, "component": "Probe", "operation": "SetNote", "dynamic": true } ] } ] },
  { "id": "field.text", "name": "Texto", "parent": "field", "components": [ { "type": "Text" } ] },
  { "id": "field.hint", "name": "Dica", "parent": "field", "components": [ { "type": "Text", "text": "Cole o link" } ] },
  { "id": "gauge", "name": "Combustivel", "parent": "canvas",
    "components": [ { "type": "Image", "imageType": "Filled", "fillAmount": 0.25, "raycastTarget": false } ] }
] })";

// The real engine with the game's types and the probes; the store in memory.
struct Ui : ::testing::Test {
    // Owns the world that the raw pointers below point into, so they are good for as long as this
    // engine and its loaded scene last. SetUp() refills all of them together with it.
    std::unique_ptr<Engine> engine;
    test::Probe* probe = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    InputField* field = nullptr;

    // Also called by hand from the touch table. The new engine is fully built before the
    // assignment destroys the old one, after which the old widget pointers dangle until the
    // lookups below replace them.
    void SetUp() override {
        EngineOptions o;
        o.scenesDir = std::string(TG_SOURCE_DIR) + "/assets/scenes";
        o.prefsInMemory = true;
        o.culture = "pt-BR";
        o.echoLog = false;
        // The scene has a component of type "Probe", which is not a game type, so the probes must
        // be registered here, before the scene is loaded.
        engine = std::make_unique<Engine>(o, [](Registry& r) {
            registerGameTypes(r);
            test::registerProbes(r);
        });
        // An empty string means the scene loaded. On an error the ASSERT leaves SetUp() before the
        // lookups use objects that may not be there.
        ASSERT_EQ(engine->scenes().loadNow(Json::parse(kScene), "ui.json"), "");
        probe = world().find("Probe")->getComponent<test::Probe>();
        button = world().find("Canvas/Botao")->getComponent<Button>();
        slider = world().find("Canvas/Nivel")->getComponent<Slider>();
        field = world().find("Canvas/Endereco")->getComponent<InputField>();
        frame();
    }
    World& world() { return engine->world(); }
    // A fixed step of a sixtieth of a second, so results do not depend on how fast the machine
    // runs the test.
    void frame() { engine->frame(1.0f / 60); }
    // A finger down at `from`, through `via`, up at `to`, a frame each.
    void touch(Vec2 from, std::vector<Vec2> via, Vec2 to) {
        // Input is only queued or set here; the frame after it lets the widgets react. Press,
        // moves and release get separate frames, so a drag is seen as several steps and not as one
        // jump.
        world().input().pressPointer(from);
        frame();
        for (Vec2 p : via) {
            world().input().movePointer(p);
            frame();
        }
        world().input().releasePointer(to);
        frame();
    }
    // With no points between, this is two frames: one for the press and one for the release at the
    // same spot.
    void tap(Vec2 at) { touch(at, {}, at); }
    UiBatch paint(int w = 1280, int h = 720) {
        UiBatch b;
        b.width = w;
        b.height = h;
        // The size comes from the batch and not from the engine's device, so a test can paint at
        // any size without changing where its taps land.
        paintWidgets(world(), b, &engine->widgets());
        return b;
    }
};

// ---- buttons ------------------------------------------------------------------------------

TEST_F(Ui, AButtonsSceneBindingsCallTheirOperationsWithTheStoredArguments) {
    // Goes straight to the button without any pointer. Both bindings run: Add with 3 takes the
    // counter from 0 to 3, and SetNote stores its text.
    button->click(); // as the headless script clicks
    EXPECT_EQ(probe->counter, 3);
    EXPECT_EQ(probe->note, "viagem");
    tap({200, 140});
    EXPECT_EQ(probe->counter, 6) << "a tap is a click";
}

// The scene's bindings and the listeners added by code live in the same Event value, so assigning
// an empty one removes both. The counter staying at 0 shows the binding is gone, and heard staying
// at 0 shows the same for the listener.
TEST_F(Ui, ReplacingTheClickEventDropsTheSceneBindingsAndTheListeners) {
    int heard = 0;
    button->onClick.addListener([&] { ++heard; });
    button->onClick = Event();
    button->click();
    EXPECT_EQ(probe->counter, 0);
    EXPECT_EQ(heard, 0);
    button->onClick.addListener([&] { ++heard; }); // what code adds afterwards is heard
    tap({200, 140});
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(probe->counter, 0);
}

// One row of the table below: a gesture, a change made to the scene before it, and how many clicks
// it must give.
struct TouchCase {
    const char* what;
    Vec2 from;
    std::vector<Vec2> via;
    Vec2 to;
    std::function<void(World&)> before;
    int clicks;
};

TEST_F(Ui, APressReleasedOverTheButtonWithoutDraggingIsAClick) {
    const Vec2 on{200, 140}, off{600, 650};
    auto none = [](World&) {};
    // The button covers x 100..300 and y 100..180, so "on" is its centre and "off" is well outside
    // it. Rows that expect 0 either use a gesture that is no click or repeat the plain tap after a
    // change that must stop it.
    const TouchCase cases[] = {
        {"a tap", on, {}, on, none, 1},
        {"on the label, which bubbles to the button", {110, 110}, {}, {110, 110}, none, 1},
        {"moved 10 px, within the 12 px threshold", on, {{210, 140}}, {210, 140}, none, 1},
        {"a drag of 30 px and back is no click", on, {{230, 140}, {200, 140}}, on, none, 0},
        {"released off the button", on, {}, off, none, 0},
        {"pressed off, released on", off, {}, on, none, 0},
        {"not interactable",
         on,
         {},
         on,
         [](World& w) { w.find("Canvas/Botao")->getComponent<Button>()->interactable = false; },
         0},
        {"in a group that lets the pointer through",
         on,
         {},
         on,
         [](World& w) {
             // The group is put on the button itself and not on a parent, so this also shows that
             // a group acts on its own object.
             w.find("Canvas/Botao")->addComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         0},
        {"in a group that cannot be used",
         on,
         {},
         on,
         [](World& w) {
             w.find("Canvas/Botao")->addComponent<CanvasGroup>()->interactable = false;
         },
         0},
        {"switched off", on, {}, on, [](World& w) { w.find("Canvas/Botao")->setActive(false); }, 0},
        {"covered by an image drawn above it",
         on,
         {},
         on,
         [](World& w) {
             // Created last under the canvas, so it comes after the button among the siblings and
             // is drawn over it. It is given no size, and the row counts on its default rectangle
             // reaching (200, 140).
             GameObject* cover = w.createObject("Capa", &w.find("Canvas")->transform());
             cover->addComponent<Image>();
         },
         0},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a disabled button or a cover from one row would stay for the next, and the
        // counter would add up across rows.
        SetUp(); // a fresh scene for every row
        c.before(world());
        touch(c.from, c.via, c.to);
        // The binding adds 3 a click and the counter starts at 0, so one click gives 3, none gives
        // 0, and a click raised twice would show as 6.
        EXPECT_EQ(probe->counter, 3 * c.clicks);
    }
}

TEST_F(Ui, TheDragThresholdComesFromTheSceneEventSystem) {
    // The scene sets 12, under which this same move of 230 - 200 = 30 px would be a drag and give
    // no click.
    world().find("EventSystem")->getComponent<EventSystem>()->pixelDragThreshold = 40;
    touch({200, 140}, {{230, 140}}, {230, 140});
    EXPECT_EQ(probe->counter, 3) << "30 px is within 40";
}

// ---- sliders ----------------------------------------------------------------------------

TEST_F(Ui, ASliderKeepsItsValueInRangeAndRaisesItsEventOncePerChange) {
    // The load happened in SetUp(), before any listener could be added here, so the probe's
    // untouched amount is what shows that bringing the value into range raised no event.
    EXPECT_FLOAT_EQ(slider->value(), 1) << "the scene's 1.5, brought into range at load";
    EXPECT_FLOAT_EQ(probe->amount, 0) << "quietly";
    int events = 0;
    slider->onValueChanged.addListener([&] { ++events; });
    struct Step {
        float set, value;
        int events;
    } steps[] = {
        {0.25f, 0.25f, 1}, // a change
        {0.25f, 0.25f, 0}, // the same value again: no event
        {2, 1, 1},         // above the maximum: the maximum
        {5, 1, 0},         // still the maximum: nothing changed
        {-1, 0, 1},        // below the minimum
        {0, 0, 0},
    };
    // The rows depend on their order, since each starts from the value the one before it left: 5
    // raises nothing because 2 has already moved the slider to its maximum of 1.
    for (const Step& s : steps) {
        int before = events;
        slider->setValue(s.set);
        EXPECT_FLOAT_EQ(slider->value(), s.value) << "set " << s.set;
        EXPECT_EQ(events - before, s.events) << "set " << s.set;
        EXPECT_FLOAT_EQ(probe->amount, slider->value()) << "the scene binding gets the new value";
    }
    // Moves from 0 to 0.8 and raises an event of its own, so the count is taken again after it.
    // Lowering the maximum to 0.5 must then add exactly one.
    slider->setValue(0.8f);
    int before = events;
    slider->setMaxValue(0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f) << "a narrower range moves the value into it";
    EXPECT_EQ(events - before, 1);
}

TEST_F(Ui, DraggingASliderSetsItsValueAndItsFill) {
    // 440..840 across: a quarter in is 540.
    touch({540, 360}, {{740, 360}, {900, 360}}, {900, 360});
    EXPECT_FLOAT_EQ(slider->value(), 1) << "past the end: the maximum";
    // A press alone already sets the value, before any move or release: (540 - 440) / 400 = 0.25.
    world().input().pressPointer({540, 360});
    frame();
    EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
    world().input().releasePointer({540, 360});
    frame();
    auto* fill = world().find("Canvas/Nivel/Preenchimento")->getComponent<RectTransform>();
    // The slider shows its value by moving the right anchor of the fill's rectangle. With a range
    // of 0 to 1 the anchor equals the value, so a quarter of the range gives 0.25.
    EXPECT_NEAR(fill->anchorMax.x, 0.25f, 0.01f) << "the fill reaches the value";
}

// ---- fill and opacity ---------------------------------------------------------------------

const UiQuad* quadOf(const UiBatch& b, Color c) {
    // Finds the first quad with this red and green. Alpha is left out because opacity changes it.
    // The result points into the batch, so the batch must outlive it; null means no such quad was
    // drawn.
    for (const UiItem& i : b.items)
        if (i.kind == UiItem::Kind::Quad && i.quad.color.r == c.r && i.quad.color.g == c.g)
            return &i.quad;
    return nullptr;
}

TEST_F(Ui, FillAmountAndOpacityAreWhatWasSetWithinZeroToOne) {
    auto* img = world().find("Canvas/Botao")->getComponent<Image>();
    auto* group = world().find("Canvas/Botao")->addComponent<CanvasGroup>();
    struct Case {
        float set, kept;
    } cases[] = {{0.35f, 0.35f}, {1.7f, 1}, {-0.2f, 0}, {1, 1}};
    // Both setters get the same input, as they share one rule: 1.7 becomes 1 and -0.2 becomes 0.
    for (const Case& c : cases) {
        img->setFillAmount(c.set);
        group->setAlpha(c.set);
        EXPECT_FLOAT_EQ(img->fillAmount(), c.kept);
        EXPECT_FLOAT_EQ(group->alpha(), c.kept);
    }

    auto* gauge = world().find("Canvas/Combustivel")->getComponent<Image>();
    EXPECT_EQ(gauge->type, Image::Type::Filled) << "a scene sets the kind of image";
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.25f);

    // The scene gives this image no imageType, so it is made Filled here before the fill is
    // measured in the painted quad.
    img->type = Image::Type::Filled;
    img->setFillAmount(0.35f);
    group->setAlpha(0.4f);
    // Kept in a variable because q points into its items.
    UiBatch painted = paint();
    const UiQuad* q = quadOf(painted, img->color);
    ASSERT_TRUE(q);
    EXPECT_NEAR(q->corners[0].x, 100, 0.01f) << "filled from the left edge";
    // The button is 200 wide from x = 100, so 35 percent of it ends at 100 + 70 = 170.
    EXPECT_NEAR(q->corners[1].x, 100 + 0.35f * 200, 0.01f);
    EXPECT_NEAR(q->uvs[1].x, 0.35f, 1e-5f) << "the picture is cut, not squeezed";
    EXPECT_NEAR(q->color.a, 0.5f * 0.4f, 1e-5f) << "the group's opacity times the image's own";

    img->fillOrigin = Image::FillOrigin::Right;
    painted = paint();
    // The assignment above replaced the items q pointed to, so it must be looked up again. Filled
    // from the right, the quad now runs from 230 to 300.
    q = quadOf(painted, img->color);
    ASSERT_TRUE(q);
    EXPECT_NEAR(q->corners[0].x, 300 - 0.35f * 200, 0.01f);
    EXPECT_NEAR(q->corners[1].x, 300, 0.01f);

    group->setAlpha(0);
    // The temporary batch is gone after this statement, which does no harm as the pointer is only
    // compared with null.
    EXPECT_EQ(quadOf(paint(), img->color), nullptr) << "a fully clear group draws nothing";
}

// ---- layout ---------------------------------------------------------------------------------

TEST_F(Ui, TheCanvasScalesTheReferenceLayoutWithTheWindow) {
    auto* img = world().find("Canvas/Botao")->getComponent<Image>();
    struct Case {
        int w, h;
        float scale;
    } cases[] = {
        {1280, 720, 1},
        {1920, 1080, 1.5f},
        {640, 360, 0.5f},
        {2560, 1080, 1.7320508f}, // wider than 16:9: halfway, in logarithms, between 2 and 1.5
    };
    // For the widest case the ratios to 1280 x 720 are 2560 / 1280 = 2 and 1080 / 720 = 1.5, and
    // their middle in logarithms is the square root of 2 * 1.5, about 1.732. The button's corner
    // then lands near (173.2, 173.2).
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        UiBatch b = paint(c.w, c.h);
        const UiQuad* q = quadOf(b, img->color);
        ASSERT_TRUE(q);
        // Anchored to the top left: stays at 100, 100 reference units from that corner.
        EXPECT_NEAR(q->corners[0].x, 100 * c.scale, 0.01f);
        EXPECT_NEAR(q->corners[0].y, 100 * c.scale, 0.01f);
        EXPECT_NEAR(q->corners[2].x - q->corners[0].x, 200 * c.scale, 0.01f);
        // Anchored to the middle: the slider's fill stays centred.
        const UiQuad* fill = nullptr;
        // Several images in the scene keep the default white. The slider comes before the text
        // field and the gauge, so its fill is the first match, and the break keeps the later ones
        // from replacing it.
        for (const UiItem& i : b.items)
            if (i.kind == UiItem::Kind::Quad && i.quad.color == Color{1, 1, 1, 1}) {
                fill = &i.quad;
                break;
            }
        ASSERT_TRUE(fill);
        // Corners 0 and 2 are opposite, so their average is the centre: 540 in a window 1080 high.
        EXPECT_NEAR((fill->corners[0].y + fill->corners[2].y) / 2, c.h / 2.0f, 0.01f);
    }
    // The pointer follows the device's screen, which the window keeps current.
    engine->device().screenWidth = 1920;
    engine->device().screenHeight = 1080;
    // At a scale of 1.5 this is (293.3, 173.3) in reference units, just inside the button. At a
    // scale of 1 it would miss, as 440 lies beyond the right edge at 300, so the click proves the
    // scale is used.
    tap({440, 260});
    EXPECT_EQ(probe->counter, 3);
}

// ---- text fields ---------------------------------------------------------------------------

TEST_F(Ui, AFocusedFieldTakesTypingBackspaceCaretMovesAndPaste) {
    auto clip = world().service<Clipboard>();
    ASSERT_TRUE(clip);
    // Pasting reads through this function, so the test supplies its own text and does not depend
    // on what the machine's clipboard holds.
    clip->read = [] { return std::string("https://exemplo.com/skin.png"); };
    Text* shown = world().find("Canvas/Endereco/Texto")->getComponent<Text>();
    Text* hint = world().find("Canvas/Endereco/Dica")->getComponent<Text>();
    EXPECT_TRUE(hint->enabled());

    // This frame uses the typed text up. Were it kept for later, it would turn up in the field
    // once the tap below gives it the focus.
    world().input().typeText("ignored");
    frame();
    EXPECT_EQ(field->text, "") << "not focused yet";

    tap({640, 525});
    ASSERT_EQ(engine->widgets().focused(), field);
    Input& in = world().input();
    in.typeText("Olá");
    frame();
    EXPECT_EQ(field->text, "Olá");
    EXPECT_EQ(shown->text(), "Olá") << "the field's text widget shows it";
    EXPECT_FALSE(hint->enabled()) << "no placeholder over typed text";
    in.pressBackspace();
    frame();
    EXPECT_EQ(field->text, "Ol") << "one character, two bytes";
    // The caret stands after "Ol". One step left puts it between the two letters, where the "x"
    // typed next goes in.
    in.pressKey("left");
    frame();
    in.releaseKey("left");
    in.typeText("x");
    frame();
    EXPECT_EQ(field->text, "Oxl") << "typed at the caret";
    // Moves the caret to the front, so the pasted text must land before "Oxl" and not at its end.
    // The request is carried out in the next frame.
    field->setCaretPosition(0);
    in.requestPaste();
    frame();
    EXPECT_EQ(field->text, "https://exemplo.com/skin.pngOxl");

    // Return ends the edit: the field loses the focus, and its onEndEdit binding, marked dynamic,
    // passes the final text to the probe's SetNote.
    in.pressKey("return");
    frame();
    EXPECT_EQ(engine->widgets().focused(), nullptr);
    EXPECT_EQ(probe->note, field->text) << "the end of the edit reports the text";
}

TEST_F(Ui, FieldsKeepTheirCharacterLimitAndATapElsewhereEndsTheEdit) {
    // The first call brings three characters and the second has room for two more, so its last one
    // is dropped. The five kept take ten bytes in UTF-8.
    field->characterLimit = 5;
    field->type("ççç");
    field->type("ããã"); // the script's way in: no focus needed, at the end
    EXPECT_EQ(field->text, "çççãã") << "five characters, not five bytes";
    tap({640, 525});
    ASSERT_EQ(engine->widgets().focused(), field);
    // This point is outside the field, the button and the slider. Losing the focus this way must
    // report the text just as Return does.
    tap({1200, 700});
    EXPECT_EQ(engine->widgets().focused(), nullptr);
    EXPECT_EQ(probe->note, "çççãã");

    field->text = "Rio"; // set by game code, shown from the next frame
    frame();
    EXPECT_EQ(world().find("Canvas/Endereco/Texto")->getComponent<Text>()->text(), "Rio");
}

} // namespace
