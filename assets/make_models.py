#!/usr/bin/env python3
"""Writes assets/models/*.json: the vehicles and their wheel, built from the engine's primitives.

Each model is a list of parts (a primitive or another model, placed, turned and scaled) and the
material slots the parts fall into; a scene gives one material per slot, so the same body comes
in any colour. Every vehicle also comes as "<Name>Carroceria", the same body without its wheels,
for vehicles whose wheels are objects of their own that steer and roll ("Roda", radius 0.5 m).
Run from anywhere: python3 assets/make_models.py
"""
import json
from pathlib import Path

HERE = Path(__file__).resolve().parent
OUT = HERE / "models"

CAR_SLOTS = ["pintura", "chassi", "vidro", "pneu"]
TRUCK_SLOTS = ["pintura", "chassi", "vidro", "pneu", "bau"]
PAINT, CHASSIS, GLASS, TYRE, BOX = 0, 1, 2, 3, 4


def r(v):
    return round(v, 3)


def box(centre, size, slot, rotation=None):
    p = {"mesh": "Box", "position": [r(c) for c in centre], "scale": [r(s) for s in size], "slot": slot}
    if rotation:
        p["rotation"] = rotation
    return p


def cyl_x(centre, radius, width, slot):
    """A cylinder lying along x (an axle's direction)."""
    return {"mesh": "Cylinder", "position": [r(c) for c in centre], "rotation": [0, 0, 90],
            "scale": [r(2 * radius), r(width), r(2 * radius)], "slot": slot}


def cyl_z(centre, radius, length, slot):
    """A cylinder lying along z (a tank)."""
    return {"mesh": "Cylinder", "position": [r(c) for c in centre], "rotation": [90, 0, 0],
            "scale": [r(2 * radius), r(length), r(2 * radius)], "slot": slot}


def wheel(x, z, radius, width, tyre=TYRE, rim=CHASSIS):
    """A tyre with its rim and hub, for the models whose wheels do not move."""
    side = 1 if x > 0 else -1
    return [cyl_x((x, radius, z), radius, width, tyre),
            cyl_x((x + side * 0.01, radius, z), radius * 0.6, width, rim),
            cyl_x((x + side * 0.02, radius, z), radius * 0.2, width, tyre)]


def windows_along(x, y, z0, z1, height, count, gap, slot=GLASS):
    """A row of side windows between z0 and z1 on the side at x."""
    pane = (z1 - z0 - gap * (count - 1)) / count
    out = []
    for i in range(count):
        zc = z0 + pane / 2 + i * (pane + gap)
        out.append(box((x, y, zc), (0.04, height, pane), slot))
    return out


# ---- trucks: cab in front, body or trailer behind ----------------------------------------------

def truck_cab(front, width, paint=PAINT, high_roof=False):
    """The cab whose front face is at z = front: body, windscreen, side windows, grille, lights."""
    depth, floor, top = 2.0, 1.05, 3.1
    zc = front - depth / 2
    parts = [
        box((0, (floor + top) / 2, zc), (width, top - floor, depth), paint),
        # A slightly narrower top gives the cab its shoulders.
        box((0, top + 0.12, zc - 0.1), (width - 0.2, 0.24, depth - 0.3), paint),
        box((0, 2.45, front + 0.01), (width - 0.3, 0.85, 0.04), GLASS),  # windscreen
        box((0, 1.5, front + 0.03), (width - 0.6, 0.55, 0.06), CHASSIS),  # grille
        box((0, 0.85, front + 0.08), (width + 0.05, 0.4, 0.16), CHASSIS),  # bumper
        box((width / 2 - 0.3, 1.3, front + 0.02), (0.35, 0.18, 0.04), GLASS),  # lamps
        box((-width / 2 + 0.3, 1.3, front + 0.02), (0.35, 0.18, 0.04), GLASS),
        box((0, 0.75, zc - 0.4), (width - 0.1, 0.12, depth + 0.6), CHASSIS),  # step and floor
    ]
    for side in (1, -1):
        x = side * (width / 2 + 0.01)
        parts.append(box((x, 2.45, front - 0.55), (0.04, 0.7, 0.9), GLASS))  # door window
        parts.append(box((side * (width / 2 + 0.12), 2.5, front - 0.05), (0.06, 0.35, 0.06), CHASSIS))  # mirror
    if high_roof:
        # Wind deflector rising from the roof to the body's height.
        parts.append(box((0, top + 0.5, zc - 0.35), (width - 0.3, 0.55, 1.2), paint, [-12, 0, 0]))
    return parts


def truck(name, body, axles, cab_front=4.1, width=2.4, slots=TRUCK_SLOTS, high_roof=True):
    """`body(parts)` adds what sits behind the cab; axles are (z, dual) pairs."""
    parts = truck_cab(cab_front, width, high_roof=high_roof)
    rear = min(z for z, _ in axles) - 1.2
    parts.append(box((0.5, 0.85, (cab_front + rear) / 2), (0.18, 0.3, cab_front - rear), CHASSIS))
    parts.append(box((-0.5, 0.85, (cab_front + rear) / 2), (0.18, 0.3, cab_front - rear), CHASSIS))
    parts.append(cyl_z((1.05, 0.85, 1.2), 0.32, 1.1, CHASSIS))  # fuel tank
    body(parts)
    wheels = []
    for z, dual in axles:
        for side in (1, -1):
            wheels += wheel(side * 1.05, z, 0.5, 0.45 if dual else 0.3)
            # Mudguard over each wheel.
            parts.append(box((side * 1.05, 1.08, z), (0.5 if dual else 0.36, 0.06, 1.2), CHASSIS))
    return name, slots, parts, wheels


def box_body(parts):
    parts.append(box((0, 2.4, -1.45), (2.5, 2.9, 6.3), BOX))
    parts.append(box((0, 0.95, -1.45), (2.5, 0.15, 6.3), CHASSIS))
    parts.append(box((0, 1.0, -4.65), (2.3, 0.22, 0.1), CHASSIS))  # rear bumper
    for x in (1.26, -1.26):  # the box's ribs
        for z in (-3.6, -1.45, 0.7):
            parts.append(box((x, 2.4, z), (0.03, 2.85, 0.08), CHASSIS))


def trailer_body(parts):
    # A semi-trailer on the fifth wheel: long box, landing legs, its own axles (see `axles`).
    parts.append(box((0, 2.55, -5.0), (2.55, 3.0, 11.5), BOX))
    parts.append(box((0, 1.0, -5.0), (2.5, 0.12, 11.5), CHASSIS))
    parts.append(box((0.9, 0.55, 0.0), (0.1, 0.9, 0.1), CHASSIS))
    parts.append(box((-0.9, 0.55, 0.0), (0.1, 0.9, 0.1), CHASSIS))
    parts.append(box((0, 1.0, -10.8), (2.3, 0.22, 0.1), CHASSIS))


def tank_body(parts):
    parts.append(cyl_z((0, 2.2, -1.5), 1.15, 6.2, BOX))
    parts.append(box((0, 1.05, -1.5), (1.6, 0.2, 6.2), CHASSIS))
    for z in (-4.0, -1.5, 1.0):  # saddles under the tank
        parts.append(box((0, 1.2, z), (2.0, 0.35, 0.2), CHASSIS))
    parts.append(box((0, 3.4, -1.5), (0.5, 0.12, 5.0), CHASSIS))  # walkway


# ---- buses: one long windowed body ----------------------------------------------------------

def bus(name, length, height, window_count, coach=False):
    half = length / 2
    floor = 0.6
    parts = [
        box((0, floor + height / 2, 0), (2.55, height, length), PAINT),
        box((0, floor + height + 0.06, -0.5), (2.3, 0.12, length - 3), PAINT),  # roof unit
        box((0, floor + height * 0.62, half + 0.01), (2.35, height * 0.5, 0.04), GLASS),  # windscreen
        box((0, floor + height * 0.7, -half - 0.01), (2.1, height * 0.3, 0.04), GLASS),  # rear window
        box((0, floor + 0.25, half + 0.06), (2.6, 0.35, 0.12), CHASSIS),
        box((0, floor + 0.25, -half - 0.06), (2.6, 0.35, 0.12), CHASSIS),
        box((0.9, floor + 0.45, half + 0.02), (0.3, 0.15, 0.04), GLASS),  # lamps
        box((-0.9, floor + 0.45, half + 0.02), (0.3, 0.15, 0.04), GLASS),
    ]
    band_y = floor + height * 0.64
    band_h = height * (0.42 if coach else 0.36)
    for side in (1, -1):
        x = side * 1.285
        start = -half + 0.8
        end = half - (1.8 if not coach else 1.0)
        parts += windows_along(x, band_y, start, end, band_h, window_count, 0.12)
        if not coach:
            # The door beside the driver, on the right, and a middle one.
            pass
    parts.append(box((1.285, floor + height * 0.45, half - 0.9), (0.05, height * 0.85, 1.0), GLASS))
    if not coach:
        parts.append(box((1.285, floor + height * 0.45, -0.5), (0.05, height * 0.85, 1.2), GLASS))
    parts.append(box((0, floor + 0.1, 0), (2.5, 0.15, length - 0.4), CHASSIS))  # skirt
    wheels = []
    axles = [half - 2.0, -half + 2.6] if not coach else [half - 2.2, -half + 3.0, -half + 1.8]
    for z in axles:
        for side in (1, -1):
            wheels += wheel(side * 1.1, z, 0.55, 0.35)
    return name, CAR_SLOTS, parts, wheels


# ---- cars: several shapes ---------------------------------------------------------------------

def car(name, kind):
    parts, wheels = [], []
    length = {"sedan": 4.4, "hatch": 3.8, "pickup": 5.0, "suv": 4.6}[kind]
    half = length / 2
    body_h = {"sedan": 0.62, "hatch": 0.65, "pickup": 0.75, "suv": 0.85}[kind]
    floor = 0.35
    top = floor + body_h
    parts.append(box((0, floor + body_h / 2, 0), (1.8, body_h, length), PAINT))
    parts.append(box((0, floor + 0.12, half + 0.03), (1.85, 0.22, 0.1), CHASSIS))  # bumpers
    parts.append(box((0, floor + 0.12, -half - 0.03), (1.85, 0.22, 0.1), CHASSIS))
    parts.append(box((0.62, top - 0.18, half + 0.005), (0.35, 0.12, 0.02), GLASS))  # lamps
    parts.append(box((-0.62, top - 0.18, half + 0.005), (0.35, 0.12, 0.02), GLASS))
    parts.append(box((0, top - 0.28, half + 0.01), (0.7, 0.14, 0.02), CHASSIS))  # grille
    # The greenhouse: where it starts and ends along z, and how tall it is.
    cabin = {"sedan": (0.8, -1.1, 0.55), "hatch": (0.6, -half + 0.05, 0.6),
             "pickup": (1.0, -0.5, 0.65), "suv": (0.9, -half + 0.05, 0.7)}[kind]
    front, back, h = cabin
    zc, depth = (front + back) / 2, front - back
    parts.append(box((0, top + h / 2, zc), (1.6, h, depth), PAINT))
    # Sloped windscreen and rear glass: thin panes leaning over the cabin's ends.
    parts.append(box((0, top + h / 2, front + 0.12), (1.5, h * 1.05, 0.04), GLASS, [-35, 0, 0]))
    if kind in ("sedan",):
        parts.append(box((0, top + h / 2, back - 0.12), (1.5, h * 1.05, 0.04), GLASS, [35, 0, 0]))
        parts.append(box((0, top + h / 2 - 0.05, front + 0.25), (1.6, h * 0.6, 0.3), PAINT, [-35, 0, 0]))
        parts.append(box((0, top + h / 2 - 0.05, back - 0.25), (1.6, h * 0.6, 0.3), PAINT, [35, 0, 0]))
    else:
        parts.append(box((0, top + h / 2, back - 0.01), (1.45, h * 0.8, 0.04), GLASS))
        parts.append(box((0, top + h / 2 - 0.05, front + 0.25), (1.6, h * 0.6, 0.3), PAINT, [-35, 0, 0]))
    for side in (1, -1):
        x = side * 0.805
        n = 2 if kind != "pickup" else 1
        parts += windows_along(x, top + h * 0.5, back + 0.15, front - 0.05, h * 0.7, n, 0.1)
        parts.append(box((side * 0.95, top + 0.05, front - 0.1), (0.12, 0.1, 0.15), PAINT))  # mirror
    if kind == "pickup":
        # The open bed behind the cab.
        bed_front, bed_back = back - 0.1, -half + 0.05
        for side in (1, -1):
            parts.append(box((side * 0.87, top + 0.2, (bed_front + bed_back) / 2), (0.06, 0.4, bed_front - bed_back), PAINT))
        parts.append(box((0, top + 0.2, bed_back), (1.8, 0.4, 0.06), PAINT))
        parts.append(box((0, top + 0.2, bed_front), (1.8, 0.4, 0.06), PAINT))
        parts.append(box((0, top + 0.01, (bed_front + bed_back) / 2), (1.7, 0.02, bed_front - bed_back), CHASSIS))
    if kind == "suv":
        parts.append(box((0, top + h + 0.04, zc), (1.3, 0.05, depth * 0.8), CHASSIS))  # roof rails
    radius = 0.35 if kind in ("sedan", "hatch") else 0.4
    axle = half - (0.85 if kind != "pickup" else 1.0)
    for z in (axle, -axle + (0.1 if kind == "hatch" else 0)):
        for side in (1, -1):
            wheels += wheel(side * 0.8, z, radius, 0.22)
            parts.append(box((side * 0.88, radius * 2 + 0.04, z), (0.1, 0.06, radius * 2.3), CHASSIS))  # arches
    return name, CAR_SLOTS, parts, wheels


def road_wheel():
    """The wheel that steers and rolls: radius 0.5 m along x, spokes so that rolling shows."""
    parts = [cyl_x((0, 0, 0), 0.5, 0.3, 0), cyl_x((0, 0, 0), 0.3, 0.32, 1)]
    for turn in (0, 60, 120):
        parts.append({"mesh": "Box", "position": [0, 0, 0], "rotation": [turn, 0, 0],
                      "scale": [0.34, 0.5, 0.07], "slot": 1})
    parts.append(cyl_x((0, 0, 0), 0.1, 0.36, 0))
    return {"slots": ["pneu", "roda"], "parts": parts}


def write(name, doc):
    text = '{ "slots": ' + json.dumps(doc["slots"]) + ',\n  "parts": [\n'
    text += ",\n".join("    " + json.dumps(p) for p in doc["parts"])
    text += "\n  ] }\n"
    (OUT / f"{name}.json").write_text(text)


def main():
    OUT.mkdir(exist_ok=True)
    vehicles = [
        truck("Caminhao", box_body, [(3.0, False), (-2.6, True), (-3.7, True)]),
        truck("Caminhao2", trailer_body, [(3.0, False), (-1.4, True), (-8.2, True), (-9.5, True)]),
        truck("Caminhao3", tank_body, [(3.0, False), (-2.6, True), (-3.8, True)], high_roof=False),
        bus("Onibus", 12.0, 2.7, 6),
        bus("Onibus2", 13.5, 3.1, 7, coach=True),
        car("Carro", "sedan"),
        car("Carro2", "hatch"),
        car("Carro3", "pickup"),
        car("Carro4", "suv"),
    ]
    for name, slots, body, wheels in vehicles:
        write(name, {"slots": slots, "parts": body + wheels})
        write(name + "Carroceria", {"slots": slots, "parts": body})
    write("Roda", road_wheel())


if __name__ == "__main__":
    main()
