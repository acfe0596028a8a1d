// Mud zone and tyre wash.
#include "rules/lamateste.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"

using namespace tg;

void LAMATESTE::OnTriggerEnter(Collider& other) {
    // The material itself changes, so every wheel that shares it shows the mud at once.
    if (other.gameObject()->tag == "Player" && MaterialRoda)
        MaterialRoda->setTexture("_MainTex", Lama);
}

void LAMATESTE::limparpneu() {
    if (MaterialRoda)
        MaterialRoda->setTexture("_MainTex", pneulimpo);
}

void LAMATESTE::registerType(Registry& r) {
    r.behaviour<LAMATESTE>("LAMATESTE")
        .field("Lama", &LAMATESTE::Lama)
        .field("pneulimpo", &LAMATESTE::pneulimpo)
        .field("MaterialRoda", &LAMATESTE::MaterialRoda)
        .field("ToDentro", &LAMATESTE::ToDentro)
        .operation("limparpneu", &LAMATESTE::limparpneu);
}
