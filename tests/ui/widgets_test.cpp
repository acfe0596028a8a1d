// Quality buttons, the scrolling sign, the open/close toggle, the network watcher and the links.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "support/fixtures.h"
#include "ui/botaotest.h"
#include "ui/check_connection.h"
#include "ui/graficos.h"
#include "ui/letreiro_rolante.h"
#include "ui/links.h"
#include "ui/webappupload.h"
#include "ui/webfacenew.h"
#include "ui/webskinbau.h"
#include "ui/webskinfruta.h"

using namespace tg;

namespace {

// Drives small UI components through a simulated game and checks what they leave behind in the
// engine. A test loads a scene from inline JSON, looks objects up by name, then presses, clicks or
// changes the device state and lets frames or seconds pass before reading the result. GoogleTest
// builds a new fixture for each test, so quality level, device state and opened addresses do not
// carry over from one test to the next.
struct Widgets : ::testing::Test {
    test::GameFixture game;
    // The tests use the result without a null check, so the name passed in must match a "name" in
    // the scene JSON, not its "id".
    GameObject* find(const std::string& name) { return game.world().find(name); }
};

TEST_F(Widgets, QualityButtonsSetTheLevelAndTheLastOneHolds) {
    game.loadScene(
        R"({ "objects": [ { "id": "g", "name": "Graficos", "components": [ { "type": "graficos" } ] } ] })");
    auto* g = find("Graficos")->getComponent<graficos>();
    // The button number is one above the level: Graficos6 gives 5 and Graficos1 gives 0. Going
    // from high to low shows that a later press replaces the earlier level.
    g->Graficos6();
    EXPECT_EQ(game.engine().renderer().qualityLevel(), 5);
    g->Graficos1();
    EXPECT_EQ(game.engine().renderer().qualityLevel(), 0);
}

TEST_F(Widgets, TheSignScrollsOneWidthIn20SecondsEvenWhileHidden) {
    game.loadScene(R"({ "objects": [
      { "id": "a", "name": "Letreiro", "components": [ { "type": "MeshRenderer", "mesh": "Box", "materials": ["Letreiro"] },
          { "type": "LetreiroRolante1" } ] },
      { "id": "b", "name": "Outro", "components": [ { "type": "MeshRenderer", "mesh": "Box", "materials": ["Letreiro"] } ] } ] })");
    auto* sign = find("Letreiro")->getComponent<LetreiroRolante1>();
    auto* renderer = find("Letreiro")->getComponent<MeshRenderer>();
    // Half of the 20 seconds, so the offset is near 0.5 when the renderer is switched off.
    game.run(10);
    renderer->setEnabled(false);
    Vec2 drawn = renderer->sharedMaterial()->getTextureOffset("_MainTex");
    game.run(10);
    // uvOffset is the component's own running count. It reaches 1.0 after 10 visible and 10 hidden
    // seconds, while the material keeps the value saved in drawn.
    EXPECT_NEAR(sign->uvOffset.x, 1.0f, 0.01f);
    EXPECT_EQ(sign->uvOffset.y, 0.0f);
    EXPECT_EQ(renderer->sharedMaterial()->getTextureOffset("_MainTex"), drawn)
        << "not drawn while hidden";
    renderer->setEnabled(true);
    // One frame is enough to copy the whole count to the material, from about 0.5 to about 1.0,
    // with no catching up in steps.
    game.frames(1);
    EXPECT_NEAR(renderer->sharedMaterial()->getTextureOffset("_MainTex").x, 1.0f, 0.01f)
        << "it jumps ahead";
    // Both objects name the same material, so this fails if the sign writes its offset into the
    // one they share.
    EXPECT_EQ(
        find("Outro")->getComponent<MeshRenderer>()->sharedMaterial()->getTextureOffset("_MainTex"),
        Vec2(0, 0))
        << "the shared material keeps still";
}

TEST_F(Widgets, TheToggleTurnsBackFromWhereItWasAndTheVolumeJumps) {
    game.loadScene(R"({ "objects": [
      { "id": "b", "name": "Botao", "components": [ { "type": "Button" } ] },
      { "id": "p", "name": "Porta", "components": [ { "type": "AudioSource" },
          { "type": "botaotest", "aberto1": true, "yourButton": { "ref": "b" }, "rotacAberto": [0, 90, 0], "rotacFechado": [0, 0, 0],
            "som": { "ref": "p" }, "volumeFechado": 0.2, "volumeAberto": 0.9 } ] } ] })");
    auto* door = find("Porta")->getComponent<botaotest>();
    auto* sound = find("Porta")->getComponent<AudioSource>();
    Button* button = find("Botao")->getComponent<Button>();
    // The scene sets aberto1 to true; this first frame must pass before the checks, which expect
    // the component to have reset it to false.
    game.frames(1);
    EXPECT_FALSE(door->aberto1) << "always starts closed";
    EXPECT_FLOAT_EQ(sound->volume(), 0.2f);
    button->click();
    game.run(0.5);
    // Kept as a number, since the angle read after the next click is compared with it.
    float opened = door->transform().localEulerAngles().y;
    EXPECT_GT(opened, 10);
    EXPECT_LT(opened, 85) << "it eases, it does not jump";
    EXPECT_FLOAT_EQ(sound->volume(), 0.9f);
    button->click();
    game.frames(1);
    EXPECT_FLOAT_EQ(sound->volume(), 0.2f);
    EXPECT_LT(door->transform().localEulerAngles().y, opened)
        << "back towards closed from where it was";
    // The return is eased as well, so it gets ample time and a half-degree tolerance.
    game.run(8);
    EXPECT_NEAR(door->transform().localEulerAngles().y, 0, 0.5f);
}

TEST_F(Widgets, TheWatcherFollowsTheNetworkAndOutlivesItsButtons) {
    const std::string scene = R"({ "objects": [
      { "id": "w", "name": "Rede", "components": [ { "type": "CheckConnection", "Botoes": { "ref": "botoes" } } ] },
      { "id": "botoes", "name": "Botoes" } ] })";
    game.loadScene(scene);
    auto* watcher = find("Rede")->getComponent<CheckConnection>();
    GameObject* buttons = find("Botoes");
    Device& device = game.engine().device();
    // Starting and ending online covers both changes, losing the network and getting it back.
    for (bool online : {true, false, true}) {
        device.internetReachable = online;
        game.frames(1);
        EXPECT_EQ(buttons->activeSelf(), online);
        EXPECT_EQ(watcher->Conected, online);
        EXPECT_EQ(watcher->NotConected, !online);
    }
    game.loadScene(R"({ "objects": [] })"); // the buttons go, the watcher stays
    // The new scene holds no Rede, so finding the same object shows that it survived the load.
    // From here on the buttons pointer must not be used.
    ASSERT_EQ(find("Rede"), watcher->gameObject());
    device.internetReachable = false;
    game.frames(2);
    EXPECT_TRUE(watcher->NotConected);
}

TEST_F(Widgets, EachLinkOpensItsAddressAndTheGameGoesOn) {
    game.loadScene(
        R"({ "objects": [ { "id": "l", "name": "Links", "components": [ { "type": "Webfacenew" },
      { "type": "Webskinbau" }, { "type": "Webskinfruta" }, { "type": "Webappupload" } ] } ] })");
    GameObject* l = find("Links");
    struct Case {
        std::function<void()> press;
        const std::string& url;
    } cases[] = {
        {[&] { l->getComponent<Webfacenew>()->FACEBOOK(); }, links::facebook()},
        {[&] { l->getComponent<Webfacenew>()->YOUTUBE(); }, links::youtube()},
        {[&] { l->getComponent<Webfacenew>()->INSTAGRAM(); }, links::instagram()},
        {[&] { l->getComponent<Webfacenew>()->GPWHATS(); }, links::grupo()},
        {[&] { l->getComponent<Webfacenew>()->BASESKINS(); }, links::baseSkins()},
        {[&] { l->getComponent<Webskinbau>()->btnTwo(); }, links::skinBau()},
        {[&] { l->getComponent<Webskinfruta>()->btnOne(); }, links::skinFruta()},
        {[&] { l->getComponent<Webappupload>()->btnTwo(); }, links::appSkins()},
    };
    Device& device = game.engine().device();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        c.press();
        // back() on an empty list is undefined, so this stops the test first.
        ASSERT_FALSE(device.openedUrls().empty());
        // The list is not cleared between cases, so a press that opens nothing leaves the previous
        // case's address at the end.
        EXPECT_EQ(device.openedUrls().back(), c.url);
        EXPECT_TRUE(game.world().log().contains("open " + c.url))
            << "no browser here: the address is logged";
    }
    game.frames(1);
}

} // namespace
