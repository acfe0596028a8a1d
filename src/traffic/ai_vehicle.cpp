// Traffic driving without forces: the body stays kinematic until the first contact hands it to
// physics.
#include "traffic/ai_vehicle.h"

#include "platform/audio/audio_source.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "traffic/driving.h"

using namespace tg;

// Drives a traffic vehicle by moving its transform each frame: speed eases toward a target, rays
// ahead set that target, and the heading turns toward LookAt. Update moves before it senses, so
// what the rays find changes the speed from the next frame on. A collision ends the driving for
// good: physics takes the body over and the object is destroyed 20 seconds later. Apart from that,
// a repeating check sounds the horn and removes vehicles too far from the player.
void AIVehicle::Start() {
    if (GameObject* p = world().findWithTag("Player"))
        player = &p->transform();
    if (Transform* s = sensorStartPosition.get())
        hornSound = s->gameObject()->getComponent<AudioSource>();
    // Derived once, so a later change of maxVelocity reaches neither value. A maxVelocity of 80
    // gives a damping of 5 and a length of 5.
    rotationDamping = traffic::rotationDamping(maxVelocity);
    length = traffic::sensorLength(maxVelocity);
    nextVelocity = maxVelocity;
    // Spread over 3..7 s so that a crowd of clones does not check in the same frame.
    invokeRepeating("CheckDistance", world().random().range(3, 8), 5);
}

void AIVehicle::Update() {
    if (failed)
        return;
    MoveVehicle();
    Sensors();
    Rotation();
}

void AIVehicle::MoveVehicle() {
    float dt = time().deltaTime;
    velocity = traffic::easeSpeed(velocity, nextVelocity, dt);
    Transform& t = transform();
    // At 72 km/h a frame of 0.02 s gives a step of 0.4 m.
    t.translate(t.forward() * traffic::stepDistance(velocity, dt));
}

void AIVehicle::Sensors() {
    Physics* physics = world().service<Physics>();
    Transform* sensor = sensorStartPosition.get();
    if (!physics || !sensor)
        return;
    Vec3 origin = sensor->position();
    Vec3 forward = transform().forward();
    Vec3 up = transform().up();
    // Evaluation stops at the first hit, so the two side rays are cast only while the earlier ones
    // find nothing.
    bool hit =
        physics->raycast(origin, forward, length) ||
        physics->raycast(origin, angleAxis(traffic::kSideRayDegrees, up) * forward, length) ||
        physics->raycast(origin, angleAxis(-traffic::kSideRayDegrees, up) * forward, length);
    // The target is all or nothing; easeSpeed spreads the braking over several frames.
    nextVelocity = hit ? 0 : maxVelocity;
}

void AIVehicle::Rotation() {
    float dt = time().deltaTime;
    Transform& t = transform();
    if (Transform* target = LookAt.get()) {
        Vec3 toTarget = target->position() - t.position();
        // A zero vector has no direction to look in, so a vehicle exactly on its target keeps its
        // heading.
        if (glm::dot(toTarget, toTarget) > 0) {
            Quat want = lookRotation(toTarget, kUp);
            float f = traffic::steerFactor(dt, rotationDamping, velocity, maxVelocity);
            t.setRotation(glm::normalize(glm::slerp(t.rotation(), want, f)));
        }
    }
    float spin = dt * static_cast<float>(velocity * 10);
    for (const Handle<Transform>& w : wheels)
        if (Transform* wheel = w.get())
            wheel->rotate({spin, 0, 0});
}

void AIVehicle::OnCollisionEnter(const Collision&) {
    breakDown();
}

void AIVehicle::breakDown() {
    // Later contacts end here; otherwise each would start another Broken routine.
    if (failed)
        return;
    // A kinematic body ignores forces, so this must be cleared before the crash can push the
    // vehicle.
    if (Rigidbody* rb = gameObject()->getComponent<Rigidbody>())
        rb->isKinematic = false;
    if (AudioSource* running = gameObject()->getComponent<AudioSource>())
        running->stop();
    failed = true;
    startRoutine(Broken());
}

Routine AIVehicle::Broken() {
    co_await Wait(20);
    world().destroy(gameObject());
}

void AIVehicle::CheckDistance() {
    AudioSource* horn = hornSound.get();
    // Only a vehicle at a standstill honks. The draw gives 0 to 9, so 0, 1 and 2 make it three
    // chances in ten per check.
    if (horn && !horn->isPlaying() && velocity == 0 && !failed)
        if (world().random().range(0, 10) <= 2)
            horn->play();
    // Without a player no distance is measured, and the vehicle stays.
    Transform* p = player.get();
    if (p && glm::distance(p->position(), transform().position()) >
                 static_cast<float>(distanceToDestroy))
        world().destroy(gameObject());
}

void AIVehicle::registerType(Registry& r) {
    r.behaviour<AIVehicle>("AIVehicle")
        .field("LookAt", &AIVehicle::LookAt)
        .field("distanceToDestroy", &AIVehicle::distanceToDestroy)
        .field("maxVelocity", &AIVehicle::maxVelocity)
        .field("sensorStartPosition", &AIVehicle::sensorStartPosition)
        .field("wheels", &AIVehicle::wheels)
        .operation("CheckDistance", &AIVehicle::CheckDistance)
        .operation("MoveVehicle", &AIVehicle::MoveVehicle)
        .operation("Sensors", &AIVehicle::Sensors)
        .operation("Rotation", &AIVehicle::Rotation);
}
