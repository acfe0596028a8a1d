"""What the garage and the driving map share: the fifteen vehicles, the truck's accessories and rims.

Both scenes put the same alternatives under the same store keys, so a choice made in the
workshop is what the truck wears on the road.
"""

def paint(name, color, metallic=0.3, gloss=0.6):
    return {"name": name, "shader": "Standard", "color": color,
            "floats": {"_Metallic": metallic, "_Glossiness": gloss}}


# Vehicle N is entry N - 1: (name, mesh, paint, load or trim, scale, price). The first is the
# player's truck, the one the workshop, the rims and the skin work on.
VEHICLES = [
    ("Caminhão Vermelho", "Caminhao", "Pintura", "Bau", [1, 1, 1], 0),
    ("Ônibus Azul", "Onibus", "PinturaAzul", None, [1, 1, 1], 25000),
    ("Caminhão Toco", "Caminhao", paint("PinturaAmarela", "#e0b020"), "Bau", [0.95, 0.92, 0.78], 4500),
    ("Caminhão Branco", "Caminhao", paint("PinturaBranca", "#e8e8e4", 0.2, 0.7), "Chassi", [1, 1, 1], 9000),
    ("Truck Verde", "Caminhao", paint("PinturaVerde", "#2e7d3a"), "Bau", [1, 1.05, 1.15], 18000),
    ("Micro-ônibus", "Onibus", paint("PinturaLaranja", "#e0701c"), None, [0.95, 0.92, 0.62], 15000),
    ("Caminhão Baú Alto", "Caminhao", paint("PinturaPrata", "#a8adb4", 0.8, 0.8), "Bau", [1.05, 1.2, 1.1], 28000),
    ("Ônibus Rodoviário", "Onibus", paint("PinturaBrancaAzul", "#f0f0f0", 0.2, 0.7), None, [1.02, 1.12, 1.12], 42000),
    ("Carreta Preta", "Caminhao", paint("PinturaPreta", "#1a1a1e", 0.6, 0.85), "Vermelho", [1.05, 1.05, 1.35], 55000),
    ("Ônibus Escolar", "Onibus", paint("PinturaEscolar", "#f2c012", 0.1, 0.5), None, [0.98, 0.98, 0.85], 20000),
    ("Caminhão Vinho", "Caminhao", paint("PinturaVinho", "#6e1424", 0.5, 0.75), "Bau", [1, 1.1, 1.25], 36000),
    ("Ônibus Urbano Verde", "Onibus", paint("PinturaVerdeClara", "#5cb85c"), None, [1, 1, 1.05], 30000),
    ("Bitrem Azul", "Caminhao", paint("PinturaAzulEscura", "#14306e", 0.6, 0.8), "Cromado", [1.08, 1.1, 1.5], 80000),
    ("Ônibus Dois Andares", "Onibus", paint("PinturaRoxa", "#5a2a8a", 0.4, 0.7), None, [1.05, 1.35, 1.15], 65000),
    ("Caminhão Laranja", "Caminhao", paint("PinturaLaranjaFosca", "#c85a14", 0.0, 0.2), "Concreto", [1, 1, 1.2], 46000),
]
assert len(VEHICLES) == 15


def model_object(n, parent=None):
    """Vehicle n's model: its mesh, paint and trim, and the scale that gives it its shape."""
    _, mesh, body, trim, size, _ = VEHICLES[n - 1]
    o = {"id": f"veiculo{n}", "name": f"Veiculo{n}"}
    if parent:
        o["parent"] = parent
    if size != [1, 1, 1]:
        o["scale"] = size
    o["components"] = [{"type": "MeshRenderer", "mesh": mesh,
                        "materials": [body, "Chassi", "Vidro", "Pneu"] + ([trim] if mesh == "Caminhao" else [])}]
    return o


CYL, BOX = "Cylinder", "Box"
UPRIGHT = [90, 0, 0]  # a cylinder lying along the truck


def piece(mesh, pos, size, material, rotation=None):
    return {"mesh": mesh, "position": pos, "scale": size, "material": material, "rotation": rotation}


# Family (Caminhão list field, key field, object name, store key): alternatives, each a list of pieces.
FAMILIES = [
    ("Buzinas", "Buzina", "Buzina", "CaminhaoBuzina", [
        [piece(CYL, [0.5, 3.1, 2.6], [0.18, 0.8, 0.18], "Cromado", UPRIGHT)],
        [piece(CYL, [x, 3.1, 2.6], [0.18, 0.8, 0.18], "Cromado", UPRIGHT) for x in (0.4, -0.4)],
        [piece(CYL, [x, 3.15, 2.4], [0.22, 1.2, 0.22], "LuzAmarela", UPRIGHT) for x in (0.5, 0.0, -0.5)]]),
    ("Foguinhos", "Foguinho", "Foguinho", "CaminhaoFoguinho", [
        [],
        [piece(BOX, [1.32, 3.45, 1.95], [0.22, 0.5, 0.22], "LuzAmarela")],
        [piece(BOX, [1.32, 3.55, 1.95], [0.28, 0.8, 0.28], "LuzVermelha")]]),
    ("Lanternas", "Lanterna", "Lanterna", "CaminhaoLanterna", [
        [piece(BOX, [0, 3.12, 3.85], [1.9, 0.16, 0.18], "LuzAmarela")],
        [piece(CYL, [x, 0.9, 4.22], [0.3, 0.08, 0.3], "LuzAmarela", UPRIGHT) for x in (0.8, -0.8)]]),
    ("Proteções", "Proteção", "Protecao", "CaminhaoProtecao", [
        [piece(BOX, [0, 0.75, 4.3], [2.5, 0.35, 0.12], "Cromado")],
        [piece(BOX, [0, 0.75, 4.3], [2.5, 0.35, 0.12], "Cromado")]
        + [piece(BOX, [x, 1.4, 4.3], [0.12, 1.2, 0.12], "Cromado") for x in (0.9, -0.9)]]),
    ("Tanques", "Tanque", "Tanque", "CaminhaoTanque", [
        [piece(CYL, [-1.15, 0.85, 1.2], [0.6, 1.1, 0.6], "Cromado", UPRIGHT)],
        [piece(CYL, [-1.2, 0.9, 1.0], [0.75, 1.6, 0.75], "Cromado", UPRIGHT)]]),
    ("Capas", "Capa", "Capa", "CaminhaoCapa", [
        [],
        [piece(BOX, [0, 3.05, 4.15], [2.4, 0.08, 0.45], "Chassi")],
        [piece(BOX, [0, 3.05, 4.15], [2.4, 0.08, 0.45], "Branco")]]),
    ("Filtros", "Filtro", "Filtro", "CaminhaoFiltro", [
        [piece(CYL, [1.3, 2.0, 2.0], [0.4, 1.4, 0.4], "Cromado")],
        [piece(CYL, [x, 2.0, 2.0], [0.4, 1.4, 0.4], "Cromado") for x in (1.3, -1.3)]]),
    ("Antenas", "Antena", "Antena", "CaminhaoAntena", [
        [],
        [piece(CYL, [-1.0, 3.6, 3.5], [0.05, 1.2, 0.05], "Chassi")],
        [piece(CYL, [x, 3.8, 3.5], [0.05, 1.6, 0.05], "Chassi") for x in (-1.0, 1.0)]]),
]

SKIN_KEY = "SkinCaminhao"

# Rims: the nine sets' materials, on the front axle and the rear tandem; sets 0 and 8 carry a
# spare upright between the cab and the body.
RIM_MATERIALS = ["Cromado", "Branco", "Vermelho", "PinturaAzul", "LuzAmarela", "Chassi", "LuzVerde",
                 "Concreto", "Bau"]
RIM_SPOTS = [[1.27, 0.5, 3.0], [-1.27, 0.5, 3.0], [1.27, 0.5, -2.6], [-1.27, 0.5, -2.6], [1.27, 0.5, -3.7],
             [-1.27, 0.5, -3.7]]
SPARE = {"position": [0, 1.95, 1.9], "scale": [0.8, 0.08, 0.8], "rotation": [90, 0, 0]}


def accessories(add_object, truck_id):
    """Adds every alternative under the truck; returns the Caminhão record's fields."""
    fields = {"NomeCaminhão": SKIN_KEY}
    for list_field, key_field, name, key, alternatives in FAMILIES:
        refs = []
        for k, pieces in enumerate(alternatives):
            aid = f"acc.{name}.{k}"
            add_object({"id": aid, "name": f"{name}{k}", "parent": truck_id})
            for j, p in enumerate(pieces):
                o = {"id": f"{aid}.p{j}", "name": f"p{j}", "parent": aid, "position": p["position"],
                     "scale": p["scale"]}
                if p["rotation"]:
                    o["rotation"] = p["rotation"]
                o["components"] = [{"type": "MeshRenderer", "mesh": p["mesh"], "materials": [p["material"]]}]
                add_object(o)
            refs.append({"ref": aid})
        fields[list_field] = refs
        fields[key_field] = key
    return fields


def rims(add_object, truck_id):
    """Adds the nine rim sets under the truck; returns their objects, set 0 first."""
    refs = []
    for s, material in enumerate(RIM_MATERIALS):
        spots = [{"position": p, "scale": [0.6, 0.03, 0.6], "rotation": [0, 0, 90]} for p in RIM_SPOTS]
        if s in (0, 8):
            spots.append(SPARE)
        for w, spot in enumerate(spots):
            rid = f"roda.{s}.{w}"
            add_object({"id": rid, "name": str(w), "parent": truck_id, **spot, "components": [
                {"type": "MeshRenderer", "mesh": "Cylinder", "materials": [material]}]})
            refs.append({"ref": rid})
    return refs
