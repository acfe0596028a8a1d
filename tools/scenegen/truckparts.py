"""The player's truck's parts shared by the garage and the driving map: accessories and rims.

Both scenes put the same alternatives under the same store keys, so a choice made in the
workshop is what the truck wears on the road.
"""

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

# Rims: the nine sets' materials; sets 0 and 8 carry a spare on the back of the cab.
RIM_MATERIALS = ["Cromado", "Branco", "Vermelho", "PinturaAzul", "LuzAmarela", "Chassi", "LuzVerde",
                 "Concreto", "Bau"]
RIM_SPOTS = [[1.27, 0.5, 3.0], [-1.27, 0.5, 3.0], [1.27, 0.5, -2.6], [-1.27, 0.5, -2.6], [1.27, 0.5, -3.7],
             [-1.27, 0.5, -3.7]]
SPARE = {"position": [0, 0.75, -4.75], "scale": [0.8, 0.08, 0.8], "rotation": [90, 0, 0]}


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
