// Downloaded skins on the real web client and a loopback server: order of arrival, failures,
// offline starts and the saved address.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/device/device.h"
#include "platform/net/web.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/input_field.h"
#include "shop/sistemaskin.h"
#include "shop/url_texture.h"
#include "support/fixtures.h"
#include "support/loopback_server.h"

using namespace tg;

namespace {

// Serves pictures from a loopback server, types their addresses into the scene's input field,
// applies them and checks the texture, the saved address and the log. The truck's URL_texture
// saves the address and fetches it again at the next start, while the sistemaskin on the second
// part only downloads. Replies arrive in their own time, so a test notes finishedCount() before it
// applies an address, waits for the count to rise and then runs frames until the texture has
// followed.
std::string fileBytes(const std::string& name) {
    // Opened as binary, so that no platform changes line endings inside the picture data.
    std::ifstream in(std::string(TG_SOURCE_DIR) + "/assets/textures/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The truck wears the record, the renderer and the saved-skin behaviour; a second body part
// wears the unsaved one.
std::string skinScene(bool withRecord = true) {
    // NomeCaminhão is the preference key the address is saved under. The leading comma belongs to
    // the record, so the component list stays valid JSON without it.
    std::string record =
        withRecord ? R"(, { "type": "Caminhão", "NomeCaminhão": "SkinScania" })" : "";
    return R"({ "objects": [
        { "id": "campo", "name": "Campo", "components": [ { "type": "InputField" } ] },
        { "id": "truck", "name": "Truck", "components": [
            { "type": "MeshRenderer", "mesh": "Box", "materials": ["Pintura"] })" +
           record + R"(,
            { "type": "URL_texture", "inputText": { "ref": "campo", "component": "InputField" } } ] },
        { "id": "bau", "name": "Bau", "components": [
            { "type": "MeshRenderer", "mesh": "Box", "materials": ["Pintura"] },
            { "type": "sistemaskin", "inputText": { "ref": "campo", "component": "InputField" } } ] } ] })";
}

// Each test gets its own game and its own server, so routes do not carry over. The two pictures
// differ, which lets a test tell which download was applied.
struct SkinTest : ::testing::Test {
    test::GameFixture game;
    test::LoopbackServer server;
    const std::string checker = fileBytes("xadrez.png");
    const std::string grass = fileBytes("grama.png");

    Web& web() { return game.engine().web(); }
    GameObject* object(const std::string& name) { return game.world().find(name); }
    // Returns a shared pointer, which keeps the old texture alive while a test waits; a new
    // texture can therefore not turn up at the same address and pass for the old one.
    std::shared_ptr<Texture> skinOn(const std::string& name) {
        return object(name)->getComponent<MeshRenderer>()->sharedMaterial(0)->mainTexture;
    }
    void type(const std::string& text) { object("Campo")->getComponent<InputField>()->text = text; }
    void apply() { object("Truck")->getComponent<URL_texture>()->skin(); }
    // Runs at most ten frames and gives up without a word, so the caller has to check the result
    // afterwards. No frame is run if the condition already holds.
    void pumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 10 && !done(); ++i)
            game.frames(1);
    }
    // Decodes the expected file and compares size and pixels, since the texture does not hold the
    // encoded bytes. A missing texture or a file that cannot be decoded counts as different.
    static bool samePicture(const std::shared_ptr<Texture>& t, const std::string& encoded) {
        Texture expected;
        if (!t || !expected.loadImage(std::vector<uint8_t>(encoded.begin(), encoded.end())))
            return false;
        return t->width == expected.width && t->height == expected.height &&
               t->rgba == expected.rgba;
    }
    size_t skinLogLines() {
        size_t n = 0;
        for (const auto& l : game.world().log().lines())
            if (l.text.rfind("Skin not applied", 0) == 0)
                ++n;
        return n;
    }
};

TEST_F(SkinTest, TheLastDownloadToFinishDecidesAndTheSecondAddressStaysSaved) {
    for (bool pressOrder : {true, false}) {
        SCOPED_TRACE(pressOrder ? "they finish in press order" : "they finish in reverse order");
        // Fresh paths each round: a released reply stays released.
        const std::string a = pressOrder ? "/a1.png" : "/a2.png",
                          b = pressOrder ? "/b1.png" : "/b2.png";
        // The last field holds the reply back until release() is called for that path, so the test
        // decides which download finishes first.
        server.route(a, {200, checker, "", true});
        server.route(b, {200, grass, "", true});
        // Nothing saved from the round before, so the start fetches nothing.
        game.prefs().setString("SkinScania", "");
        game.loadScene(skinScene());
        game.frames(1);
        std::shared_ptr<Texture> sceneSkin = skinOn("Truck");
        // Both addresses are applied before either reply is let go, so two downloads are under way
        // at once.
        type(server.url(a));
        apply();
        type(server.url(b));
        apply();
        // Saved at once, before anything arrived.
        EXPECT_EQ(game.prefs().getString("SkinScania"), server.url(b));
        // Both requests must have reached the server before the first release; otherwise the order
        // of release would not settle the order of arrival.
        server.waitForRequest(a);
        server.waitForRequest(b);

        const std::string first = pressOrder ? a : b, second = pressOrder ? b : a;
        // Counted from here because the client's count runs on through both rounds: one more for
        // the first reply, two more for the second.
        size_t finished = web().finishedCount();
        server.release(first);
        web().waitForFinished(finished + 1);
        // A finished download is not yet on the truck; it is put there while frames run.
        pumpUntil([&] { return skinOn("Truck") != sceneSkin; });
        EXPECT_TRUE(samePicture(skinOn("Truck"), first == a ? checker : grass));
        server.release(second);
        web().waitForFinished(finished + 2);
        std::shared_ptr<Texture> firstSkin = skinOn("Truck");
        pumpUntil([&] { return skinOn("Truck") != firstSkin; });
        // In the reverse round b arrives first and a last, so the truck ends up with a's checker
        // while the saved address is still b.
        EXPECT_TRUE(samePicture(skinOn("Truck"), second == a ? checker : grass));
        EXPECT_EQ(game.prefs().getString("SkinScania"), server.url(b));
        // Only the truck's own material changed.
        EXPECT_EQ(skinOn("Bau"), sceneSkin);
    }
}

TEST_F(SkinTest, AFailedDownloadKeepsTheSkinAndSaysWhyOnce) {
    server.route("/skin.png", {200, checker});
    server.route("/missing.png", {404, "no"});
    server.route("/notes.txt", {200, "this is not a picture"});
    struct Case {
        const char* why;
        std::string url;
        std::string reason;
    };
    // One case for the server's answer, one for the content and one for the address itself; each
    // has to name its own reason in the log.
    const Case cases[] = {
        {"not found", server.url("/missing.png"), "HTTP status 404"},
        {"not a picture", server.url("/notes.txt"), "not a picture"},
        {"another scheme", "ftp://127.0.0.1/skin.png", "only http and https"},
    };
    game.loadScene(skinScene());
    game.frames(1);
    // A good skin first, so "kept" means the downloaded one.
    size_t before = web().finishedCount();
    type(server.url("/skin.png"));
    apply();
    web().waitForFinished(before + 1);
    pumpUntil([&] { return samePicture(skinOn("Truck"), checker); });
    // Kept as a pointer, so the checks below can tell an untouched skin from one that was loaded
    // again with the same pixels.
    std::shared_ptr<Texture> good = skinOn("Truck");
    ASSERT_TRUE(samePicture(good, checker));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Cleared for each case, so that the single line counted below belongs to it.
        game.world().log().clear();
        size_t finished = web().finishedCount();
        type(c.url);
        apply();
        // The ftp address is turned down for its scheme, so the test does not count on a finished
        // request there.
        if (c.url.rfind("http", 0) == 0)
            web().waitForFinished(finished + 1);
        pumpUntil([&] { return skinLogLines() > 0; });
        // Two more frames give a repeated message the chance to appear before the lines are
        // counted.
        game.frames(2);
        EXPECT_EQ(skinOn("Truck"), good);
        EXPECT_TRUE(samePicture(skinOn("Truck"), checker));
        // Fatal on purpose, since the next line reads the last log entry and needs one to exist.
        ASSERT_EQ(skinLogLines(), 1u);
        EXPECT_NE(game.world().log().lines().back().text.find(c.reason), std::string::npos);
        // The address is saved whatever came of it.
        EXPECT_EQ(game.prefs().getString("SkinScania"), c.url);
    }
}

TEST_F(SkinTest, AnEmptyAddressLogsNoUrlAndIsSaved) {
    game.prefs().setString("SkinScania", "http://127.0.0.1/old.png");
    // Offline at start, so the old address is not fetched.
    game.engine().device().internetReachable = false;
    game.loadScene(skinScene());
    game.frames(1);
    // Back online before the skin is applied, so the empty address is the only reason left for not
    // downloading.
    game.engine().device().internetReachable = true;
    game.world().log().clear();
    std::shared_ptr<Texture> sceneSkin = skinOn("Truck");
    type("");
    apply();
    game.frames(3);
    EXPECT_TRUE(game.world().log().contains("No url"));
    // An empty address does not take the skin off; the truck keeps the texture it had, although
    // the saved address is now empty.
    EXPECT_EQ(skinOn("Truck"), sceneSkin);
    EXPECT_EQ(game.prefs().getString("SkinScania"), "");
}

TEST_F(SkinTest, TheSavedSkinComesBackAtStartUnlessOffline) {
    server.route("/skin.png", {200, checker});
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        game.prefs().setString("SkinScania", server.url("/skin.png"));
        game.engine().device().internetReachable = online;
        // Taken before the scene loads, because the saved skin is requested during the start
        // itself.
        size_t finished = web().finishedCount();
        game.loadScene(skinScene());
        game.frames(1);
        std::shared_ptr<Texture> sceneSkin = skinOn("Truck");
        if (online) {
            web().waitForFinished(finished + 1);
            pumpUntil([&] { return skinOn("Truck") != sceneSkin; });
            EXPECT_TRUE(samePicture(skinOn("Truck"), checker));
        } else {
            // Nothing is fetched: no routine is left waiting.
            game.frames(3);
            EXPECT_EQ(game.world().routines().running(), 0u);
            EXPECT_EQ(skinOn("Truck"), sceneSkin);
        }
        // The start only reads the saved address, and being offline does not erase it.
        EXPECT_EQ(game.prefs().getString("SkinScania"), server.url("/skin.png"));
    }
}

TEST_F(SkinTest, WithoutATruckRecordTheSkinIsAppliedButNotSaved) {
    server.route("/skin.png", {200, checker});
    // The truck has no record here, so there is no key to save the address under.
    game.loadScene(skinScene(false));
    game.frames(1);
    size_t before = web().finishedCount();
    type(server.url("/skin.png"));
    apply();
    web().waitForFinished(before + 1);
    // The picture is compared and not the pointer, so the wait ends only when the served skin is
    // on the truck.
    pumpUntil([&] { return samePicture(skinOn("Truck"), checker); });
    EXPECT_TRUE(samePicture(skinOn("Truck"), checker));
    EXPECT_FALSE(game.prefs().hasKey("SkinScania"));
}

TEST_F(SkinTest, TheUnsavedSkinOnlyDownloadsWhatWasTyped) {
    server.route("/skin.png", {200, grass});
    // With nothing saved, the truck fetches nothing at the start, and the next finished request is
    // the one made for the second part.
    game.prefs().setString("SkinScania", "");
    game.loadScene(skinScene());
    game.frames(1);
    size_t before = web().finishedCount();
    type(server.url("/skin.png"));
    // Reads the same input field as the truck's behaviour, but must leave the preference as it
    // was.
    object("Bau")->getComponent<sistemaskin>()->skin();
    web().waitForFinished(before + 1);
    pumpUntil([&] { return samePicture(skinOn("Bau"), grass); });
    EXPECT_TRUE(samePicture(skinOn("Bau"), grass));
    EXPECT_EQ(game.prefs().getString("SkinScania"), "");
}

} // namespace
