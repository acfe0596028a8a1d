// Trigger-driven pictures and interface objects, and the show-once panel across a restart.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

// Loads scenes with a trigger volume or a panel and checks what is shown, hidden or removed as
// bodies cross the volume or the scene is visited again. Bodies start well outside the volume, and
// one frame is run first so that the scene's behaviours set their starting state. After that
// moveTo() carries a body in or out, and the checks read the objects directly. The welcome panel
// test depends on the store instead, which lasts across scene loads and a restart.
struct Panels : ::testing::Test {
    test::GameFixture game;
    GameObject* find(const std::string& name) { return game.world().find(name); }
    // Kinematic bodies the test moves by hand into and out of the volume at the origin.
    static std::string body(const std::string& name, const std::string& tag, float z) {
        return R"({ "id": ")" + name + R"(", "name": ")" + name + R"(", "tag": ")" + tag +
               R"(", "position": [0, 0, )" + std::to_string(z) +
               R"(], "components": [ { "type": "Rigidbody", "isKinematic": true, "useGravity": false }, { "type": "BoxCollider" } ] })";
    }
    // Runs two frames after the jump, so that callers can check the effect of entering or leaving
    // straight away.
    void moveTo(const std::string& name, float z) {
        find(name)->transform().setPosition({0, 0, z});
        game.frames(2);
    }
};

TEST_F(Panels, APictureShowsOnceForWhateverEntersAndGoesWithItsSound) {
    struct Case {
        const char* why;
        const char* clip; // clique lasts 0.06 s, buzina 0.6 s
        float picture;    // seconds the picture stays
        // The later of the two ends: the picture's 1.0 s outlasts a clip of 0.06 s, while a clip
        // of 0.6 s outlasts a picture of 0.3 s.
        double gone;      // seconds after the entry when the object is removed
    } cases[] = {
        {"a clip shorter than the picture: gone as the picture hides", "clique", 1.0f, 1.0},
        {"a longer clip: gone when the sound ends", "buzina", 0.3f, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        game.loadScene(R"({ "objects": [
          { "id": "img", "name": "Foto", "components": [ { "type": "Image" } ] },
          { "id": "zona", "name": "Zona", "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true },
              { "type": "AudioSource" },
              { "type": "Imagem", "TempoDaImagem": )" +
                       std::to_string(c.picture) + R"(, "AudioImagem": ")" + std::string(c.clip) +
                       R"(", "_Imagem": { "ref": "img" } } ] },
          )" + body("Onibus", "AIBus", -10) +
                       " ] }");
        game.frames(1);
        Image* picture = find("Foto")->getComponent<Image>();
        EXPECT_FALSE(picture->enabled());
        moveTo("Onibus", 0); // a traffic vehicle counts as much as the player
        EXPECT_TRUE(picture->enabled());
        EXPECT_TRUE(find("Zona")->getComponent<AudioSource>()->isPlaying());
        EXPECT_FALSE(find("Zona")->getComponent<BoxCollider>()->enabled()) << "no second entry";
        // The two checks sit on either side of the hiding time. With the two frames of moveTo()
        // added, a picture of 1 s is looked at after about 0.93 s and again after about 1.08 s,
        // one of 0.3 s after about 0.23 s and 0.38 s.
        game.run(c.picture - 0.1);
        EXPECT_TRUE(picture->enabled());
        game.run(0.15);
        EXPECT_FALSE(picture->enabled());
        // Covers both cases in one line: where the two times are equal the object must be gone by
        // now, otherwise it must still exist because its sound is playing.
        EXPECT_EQ(find("Zona") == nullptr, c.gone == c.picture) << "not before the sound ends";
        game.run(c.gone - c.picture);
        EXPECT_EQ(find("Zona"), nullptr);
    }
}

TEST_F(Panels, TheTagVolumeHasNoCountTheFirstToLeaveHides) {
    // Two behaviours share one volume, each with its own notice, so one scene can show that they
    // react to different tags. The volume reaches 2 units from the origin.
    game.loadScene(R"({ "objects": [
      { "id": "aviso", "name": "Aviso" },
      { "id": "zona", "name": "Zona", "components": [ { "type": "BoxCollider", "size": [4, 4, 4], "isTrigger": true },
          { "type": "ChamarcanvasTAG", "TAG": "AI", "Canvas1": { "ref": "aviso" } },
          { "type": "OffCanvas", "Canvas1": { "ref": "aviso.player" } } ] },
      { "id": "aviso.player", "name": "AvisoJogador" },
      )" + body("Carro1", "AI", -10) +
                   ", " + body("Carro2", "AI", 10) + ", " + body("Caminhao", "Player", 20) +
                   " ] }");
    // Hidden objects escape searches: keep them from before the first frame.
    GameObject* aviso = find("Aviso");
    GameObject* avisoJogador = find("AvisoJogador");
    game.frames(1);
    EXPECT_FALSE(aviso->activeSelf());
    EXPECT_FALSE(avisoJogador->activeSelf());
    moveTo("Carro1", 0.5f);
    moveTo("Carro2", -0.5f);
    EXPECT_TRUE(aviso->activeSelf());
    EXPECT_FALSE(avisoJogador->activeSelf()) << "only the player counts there";
    moveTo("Carro1", -10);
    EXPECT_FALSE(aviso->activeSelf()) << "hidden although the second car is still inside";
    moveTo("Caminhao", 0);
    EXPECT_TRUE(avisoJogador->activeSelf());
    EXPECT_FALSE(aviso->activeSelf()) << "another tag changes nothing";
}

TEST_F(Panels, TheWelcomePanelShowsOnTheFirstVisitOnly) {
    const std::string scene = R"({ "objects": [
      { "id": "ctl", "name": "Boas", "components": [ { "type": "DestruirCanvas", "painel": { "ref": "painel" },
          "fechar": { "ref": "fechar" }, "chave": "BoasVindas" } ] },
      { "id": "painel", "name": "Painel", "components": [ { "type": "CanvasGroup", "alpha": 0 } ] },
      { "id": "fechar", "name": "Fechar", "parent": "painel", "components": [ { "type": "Button" } ] } ] })";
    game.loadScene(scene);
    game.frames(1);
    ASSERT_NE(find("Painel"), nullptr);
    // The scene file sets alpha to 0, so a value of 1 shows that the panel was brought up by its
    // behaviour.
    EXPECT_EQ(find("Painel")->getComponent<CanvasGroup>()->alpha(), 1.0f);
    game.loadScene(scene); // left without closing: it counts as shown
    game.frames(1);
    EXPECT_EQ(find("Painel"), nullptr);

    game.restart(); // the game closed and opened again, on the same store
    game.loadScene(scene);
    game.frames(1);
    EXPECT_EQ(find("Painel"), nullptr);
    EXPECT_EQ(game.prefs().getString("BoasVindas"), "");
    EXPECT_TRUE(game.prefs().hasKey("BoasVindas"));

    // Has a store of its own, so the visits recorded by the first fixture do not count here.
    test::GameFixture fresh; // another device: shown, and the close button removes it
    fresh.loadScene(scene);
    fresh.frames(1);
    // The path goes through the parent, and no frame is run after the click, so the panel must be
    // out of reach at once.
    fresh.world().find("Painel/Fechar")->getComponent<Button>()->click();
    EXPECT_EQ(fresh.world().find("Painel"), nullptr);
}

} // namespace
