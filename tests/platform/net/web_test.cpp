// The web client against a loopback server: replies, refusals, the size cap and abandoned
// downloads.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/net/web.h"
#include "support/fixtures.h"
#include "support/loopback_server.h"

using namespace tg;

namespace {

// Keeps what its routines received, in arrival order; the list outlives the object.
class Fetcher : public Behaviour {
public:
    std::shared_ptr<std::vector<WebResponse>> got = std::make_shared<std::vector<WebResponse>>();

    // The url is taken by value so that it lives in the coroutine's frame; a reference to the
    // caller's string could dangle while the routine is suspended.
    Routine Fetch(std::string url) {
        // A copy of the shared pointer in the frame, so storing the response needs nothing from
        // this object after the wait.
        auto out = got;
        WebResponse r = co_await world().service<Web>()->get(url);
        out->push_back(std::move(r));
    }
};

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct WebTest : ::testing::Test {
    test::GameFixture game;
    test::LoopbackServer server;
    Web& web() { return game.engine().web(); }

    Fetcher* fetcher(const std::string& name) {
        return game.world().createObject(name)->addComponent<Fetcher>();
    }
    // Frames until `done`, a few at most: the worker has already reported.
    void pumpUntil(const std::function<bool()>& done) {
        // Tests before running a frame, so a response already delivered costs none. Giving up
        // after ten lets the caller's assertion fail rather than hang the run.
        for (int i = 0; i < 10 && !done(); ++i)
            game.frames(1);
    }
};

TEST_F(WebTest, RepliesAndRefusals) {
    const std::string png = fileBytes(std::string(TG_SOURCE_DIR) + "/assets/textures/xadrez.png");
    // One byte past the cap, while /exact-cap below sends the cap itself: together they fix the
    // limit as inclusive.
    const std::string big(Web::kMaxBytes + 1, 'x');
    server.route("/ok.png", {200, png});
    server.route("/missing", {404, "no such skin"});
    server.route("/fail", {500, "oops"});
    server.route("/moved", {302, "", server.url("/ok.png")});
    server.route("/to-ftp", {302, "", "ftp://127.0.0.1/skin.png"});
    server.route("/big-announced", {200, big});
    // The last false leaves the length unannounced, so the client can notice the excess only while
    // the body arrives.
    server.route("/big-streamed", {200, big, "", false, false});
    server.route("/exact-cap", {200, std::string(Web::kMaxBytes, 'y'), "", false, false});

    struct Case {
        const char* why;
        std::string url;
        bool ok;
        long status;
        // An empty string is found in any text, so rows without one leave the wording open; the
        // check of ok against error still demands some reason for a failure.
        std::string error; // part of the reason
        size_t bodySize;
    };
    const Case cases[] = {
        {"a picture", server.url("/ok.png"), true, 200, "", png.size()},
        {"not found is a failure", server.url("/missing"), false, 404, "HTTP status 404", 0},
        {"a server error is a failure", server.url("/fail"), false, 500, "HTTP status 500", 0},
        {"a redirect to http is followed", server.url("/moved"), true, 200, "", png.size()},
        {"a redirect to another scheme is refused", server.url("/to-ftp"), false, 302, "", 0},
        {"an announced length past the cap", server.url("/big-announced"), false, 200, "16 MiB", 0},
        {"a stream past the cap", server.url("/big-streamed"), false, 200, "16 MiB", 0},
        {"exactly the cap", server.url("/exact-cap"), true, 200, "", Web::kMaxBytes},
    };
    // The count runs on through the whole test, so the loop raises its target by one per case to
    // wait for that case's download.
    size_t finished = web().finishedCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Fetcher* f = fetcher("fetcher");
        auto got = f->got;
        f->startRoutine(f->Fetch(c.url));
        web().waitForFinished(++finished);
        pumpUntil([&] { return !got->empty(); });
        ASSERT_EQ(got->size(), 1u);
        const WebResponse& r = got->front();
        EXPECT_EQ(r.ok, c.ok) << r.error;
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_EQ(r.ok, r.error.empty());
        // Failed replies deliver no body: /missing sends text, yet the size expected here is 0.
        EXPECT_EQ(r.body.size(), c.bodySize);
        game.world().destroy(f->gameObject());
    }
}

TEST_F(WebTest, OnlyHttpAndHttpsAreFetched) {
    for (const std::string url :
         {"ftp://127.0.0.1/a.png", "file:///etc/passwd", "127.0.0.1/a.png", "gopher://x"}) {
        SCOPED_TRACE(url);
        Fetcher* f = fetcher("fetcher");
        auto got = f->got;
        f->startRoutine(f->Fetch(url));
        // Refused before any connection: the routine goes straight on.
        ASSERT_EQ(got->size(), 1u);
        EXPECT_FALSE(got->front().ok);
        EXPECT_NE(got->front().error.find("only http and https"), std::string::npos);
        game.world().destroy(f->gameObject());
    }
}

TEST_F(WebTest, ADownloadThatOutlivesItsObjectIsNeverDelivered) {
    server.route("/slow", {200, "late", "", true});
    server.route("/quick", {200, "soon"});
    Fetcher* gone = fetcher("gone");
    auto goneGot = gone->got;
    gone->startRoutine(gone->Fetch(server.url("/slow")));
    // Waiting for the request to arrive makes sure that the object is destroyed with its download
    // under way, not before it began.
    server.waitForRequest("/slow");
    game.world().destroy(gone->gameObject());
    game.frames(1);
    server.release("/slow");

    // A later download finishes; the abandoned one is dropped on the worker's way.
    size_t before = web().finishedCount();
    Fetcher* stays = fetcher("stays");
    auto staysGot = stays->got;
    stays->startRoutine(stays->Fetch(server.url("/quick")));
    web().waitForFinished(before + 1);
    pumpUntil([&] { return !staysGot->empty(); });
    // Extra frames give a wrongly delivered late response time to show up before the lists are
    // checked.
    game.frames(3);
    ASSERT_EQ(staysGot->size(), 1u);
    EXPECT_EQ(std::string(staysGot->front().body.begin(), staysGot->front().body.end()), "soon");
    EXPECT_TRUE(goneGot->empty());
    // The routine of the destroyed object must be gone as well, not left waiting for its reply.
    EXPECT_EQ(game.world().routines().running(), 0u);
}

TEST_F(WebTest, FramesGoOnWhileADownloadWaits) {
    server.route("/slow", {200, "late", "", true});
    Fetcher* f = fetcher("fetcher");
    auto got = f->got;
    f->startRoutine(f->Fetch(server.url("/slow")));
    server.waitForRequest("/slow");
    int64_t before = game.world().time().frameCount;
    // The server holds /slow back until release, so a get that blocked the frame loop would keep
    // these frames from finishing.
    game.frames(30);
    EXPECT_EQ(game.world().time().frameCount, before + 30);
    EXPECT_TRUE(got->empty());
    server.release("/slow");
    // The fixture is new for this test, so its first finished download brings the count to 1.
    web().waitForFinished(1);
    pumpUntil([&] { return !got->empty(); });
    ASSERT_EQ(got->size(), 1u);
    EXPECT_TRUE(got->front().ok);
}

} // namespace
