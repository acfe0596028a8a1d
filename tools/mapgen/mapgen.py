#!/usr/bin/env python3
"""The driving map: a town grid and a highway of several kilometres, written as a scene file.

Deterministic: the same seed writes the same file byte for byte. The output is committed
(assets/scenes/Mapa.json); run this again after changing it, then `truckgame --check` the file.

    tools/mapgen/mapgen.py [--seed N] [--out assets/scenes/Mapa.json] [--check]

--check writes nothing and fails when the file is not what the generator writes.

Coordinates as the game's: +X east, +Y up, +Z north, metres. Traffic keeps to the right.
"""
import argparse
import json
import math
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools/scenegen"))
import truckparts  # noqa: E402  (the workshop's accessories, shared with the garage)
from scenefile import call, ref, write_or_check  # noqa: E402

BLOCK = 100.0  # town blocks, crossing to crossing
TOWN = 4  # blocks a side: crossings at 0, 100, ... 400
ROAD_WIDTH = 10.0
LANE_OFFSET = 1.9  # lane centre from the road's centre line
HIGHWAY_END = 4400.0  # the highway runs east from the town's south-east corner
FARM_ROAD_X = 2400.0  # the farm road leaves the highway northwards here
FARM_END = 1200.0
GPS_STEP = 50.0  # the road graph has a point at least this often
WAYPOINT_STEP = 40.0  # traffic waypoints along a lane
STOP_BACK = 9.0  # a lane's last waypoint, before the crossing


def add(a, b):
    return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]


def sub(a, b):
    return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]


def scale(a, k):
    return [a[0] * k, a[1] * k, a[2] * k]


def length(a):
    return math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])


def unit(a):
    n = length(a)
    return [a[0] / n, a[1] / n, a[2] / n]


def right_of(d):
    # Left-handed, Y up: right = cross(up, forward).
    return [d[2], 0.0, -d[0]]


def heading(d):
    """Euler y (degrees) that turns +Z onto the horizontal direction d."""
    return round(math.degrees(math.atan2(d[0], d[2])) % 360.0, 3)


def r(v):
    return [round(x, 3) for x in v]


class Scene:
    """Objects in file order, with unique ids."""

    def __init__(self):
        self.objects = []
        self.templates = []
        self.ids = set()

    def obj(self, id, name, position=None, rotation=None, scale=None, parent=None, tag=None,
            layer=None, active=None, components=(), template=False):
        assert id not in self.ids, id
        self.ids.add(id)
        o = {"id": id, "name": name}
        if tag:
            o["tag"] = tag
        if layer is not None:
            o["layer"] = layer
        if active is not None:
            o["active"] = active
        if parent:
            o["parent"] = parent
        if position is not None:
            o["position"] = r(position)
        if rotation is not None:
            o["rotation"] = r(rotation)
        if scale is not None:
            o["scale"] = r(scale)
        if components:
            o["components"] = list(components)
        (self.templates if template else self.objects).append(o)
        return id

    def box(self, id, name, center, size, material, yaw=0.0, parent=None, shadows=True):
        c = {"type": "MeshRenderer", "mesh": "Box", "materials": [material]}
        if not shadows:
            c["castShadows"] = False
        return self.obj(id, name, position=center, rotation=[0, yaw, 0], scale=size, parent=parent,
                        components=[c])

    def text(self):
        doc = {"objects": self.objects}
        if self.templates:
            doc["templates"] = self.templates
        return json.dumps(doc, ensure_ascii=False, indent=1) + "\n"


class Roads:
    """The road network: crossings (nodes) and two-way roads between them."""

    def __init__(self):
        self.nodes = {}  # name -> position
        self.roads = []  # (a, b, kind)

    def node(self, name, x, z):
        self.nodes[name] = [x, 0.0, z]
        return name

    def road(self, a, b, kind):
        self.roads.append((a, b, kind))

    def links(self, name):
        """The roads at a crossing, as (other end, road index)."""
        out = []
        for k, (a, b, _) in enumerate(self.roads):
            if a == name:
                out.append((b, k))
            elif b == name:
                out.append((a, k))
        return out


def network():
    n = Roads()
    for i in range(TOWN + 1):
        for j in range(TOWN + 1):
            n.node(f"c{i}_{j}", i * BLOCK, j * BLOCK)
    for i in range(TOWN + 1):
        for j in range(TOWN + 1):
            if i < TOWN:
                n.road(f"c{i}_{j}", f"c{i + 1}_{j}", "rua")
            if j < TOWN:
                n.road(f"c{i}_{j}", f"c{i}_{j + 1}", "rua")
    # The highway leaves the town's south-east corner eastwards; the farm road branches north.
    east = TOWN * BLOCK
    n.node("trevo", FARM_ROAD_X, 0.0)
    n.node("porto", HIGHWAY_END, 0.0)
    n.node("fazenda", FARM_ROAD_X, FARM_END)
    n.road(f"c{TOWN}_0", "trevo", "rodovia")
    n.road("trevo", "porto", "rodovia")
    n.road("trevo", "fazenda", "estrada")
    assert n.nodes[f"c{TOWN}_0"][0] == east
    return n


def draw_roads(scene, net):
    """Asphalt, centre and edge lines, kerbs at the town's crossings."""
    scene.obj("estradas", "Estradas")
    for k, (a, b, kind) in enumerate(net.roads):
        pa, pb = net.nodes[a], net.nodes[b]
        d = unit(sub(pb, pa))
        span = length(sub(pb, pa))
        mid = scale(add(pa, pb), 0.5)
        yaw = heading(d)
        scene.box(f"asfalto{k}", "Asfalto", add(mid, [0, 0.02, 0]), [ROAD_WIDTH, 0.04, span + ROAD_WIDTH],
                  "Asfalto", yaw, parent="estradas", shadows=False)
        # The centre line: yellow, as two-way roads have it; edge lines white.
        scene.box(f"faixa{k}", "FaixaCentral", add(mid, [0, 0.07, 0]), [0.15, 0.02, span - ROAD_WIDTH],
                  "LuzAmarela", yaw, parent="estradas", shadows=False)
        side = right_of(d)
        for s, name in ((1, "D"), (-1, "E")):
            edge = add(mid, scale(side, s * (ROAD_WIDTH / 2 - 0.4)))
            scene.box(f"borda{k}{name}", "FaixaBorda", add(edge, [0, 0.07, 0]), [0.12, 0.02, span - ROAD_WIDTH],
                      "Branco", yaw, parent="estradas", shadows=False)
    for name, p in net.nodes.items():
        if not name.startswith("c"):
            continue
        for sx in (-1, 1):
            for sz in (-1, 1):
                corner = add(p, [sx * (ROAD_WIDTH / 2 + 1.5), 0.1, sz * (ROAD_WIDTH / 2 + 1.5)])
                scene.box(f"meiofio_{name}_{sx}_{sz}", "MeioFio", corner, [3, 0.2, 3], "Concreto",
                          parent="estradas")


def along(pa, pb, step, skip_start=0.0, skip_end=0.0):
    """Points from pa to pb at most `step` apart, leaving out the given lengths at the ends."""
    d = unit(sub(pb, pa))
    span = length(sub(pb, pa)) - skip_start - skip_end
    count = max(1, int(math.ceil(span / step)))
    return [add(pa, scale(d, skip_start + span * i / count)) for i in range(count + 1)]


def gps_graph(net):
    """Points along every road's centre line, linked both ways: every road is two-way."""
    points, index = [], {}

    def point(p):
        key = (round(p[0], 2), round(p[2], 2))
        if key not in index:
            index[key] = len(points)
            # A metre above the road, so the map camera sees the route line over the asphalt.
            points.append({"origin": 0, "neighbours": [], "position": r(add(p, [0, 1, 0])), "weight": 0})
        return index[key]

    for a, b, _ in net.roads:
        chain = [point(p) for p in along(net.nodes[a], net.nodes[b], GPS_STEP)]
        for u, v in zip(chain, chain[1:]):
            points[u]["neighbours"].append(v)
            points[v]["neighbours"].append(u)
    return points


def ui(scene, id, name, parent, anchor, pos, size, color=None, text=None, font=26, button=None,
       pointer=None, raycast=None):
    """A widget: anchor and pivot at the same corner or edge, position from there, in pixels."""
    comps = [{"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "pivot": anchor,
              "sizeDelta": size}]
    if color is not None:
        img = {"type": "Image", "color": color}
        if raycast is False or (button is None and pointer is None):
            img["raycastTarget"] = False
        comps.append(img)
    if text is not None and button is None and pointer is None:
        comps.append({"type": "Text", "text": text, "fontSize": font, "alignment": "MiddleCenter",
                      "raycastTarget": False})
    if button is not None:
        comps.append({"type": "Button", "onClick": button})
    if pointer is not None:
        down, up = pointer
        comps.append({"type": "Button", "onPointerDown": down, "onPointerUp": up})
    scene.obj(id, name, position=[pos[0], pos[1], 0], parent=parent, components=comps)
    if text is not None and (button is not None or pointer is not None):
        scene.obj(id + ".texto", "Texto", parent=id, components=[
            {"type": "Text", "text": text, "fontSize": font, "alignment": "MiddleCenter", "raycastTarget": False}])
    return id


TRUCK_WHEELS = [{"position": [-1.05, 1.0, 3.0], "steers": True}, {"position": [1.05, 1.0, 3.0], "steers": True},
                {"position": [-1.05, 1.0, -3.15], "driven": True}, {"position": [1.05, 1.0, -3.15], "driven": True}]

# Where the GPS can take the player, each with the trip's reward.
DESTINATIONS = [
    ("Posto", [1000.0, 0.0, 14.0], "VIAGEM4100"),
    ("Porto", [HIGHWAY_END - 20.0, 0.0, 0.0], "VIAGEM9800"),
    ("Fazenda", [FARM_ROAD_X, 0.0, FARM_END - 20.0], "VIAGEM6700"),
    ("Cidade", [200.0, 0.0, 200.0], "VIAGEM6200"),
]


def accessory_args(o):
    """A shared part's object as this scene's obj() arguments."""
    return {"id": o["id"], "name": o["name"], "parent": o.get("parent"), "position": o.get("position"),
            "rotation": o.get("rotation"), "scale": o.get("scale"), "components": o.get("components", ())}


def player(scene, start, yaw):
    scene.obj("data", "DataGame", tag="DATA", components=[{"type": "DataGame"}])
    scene.obj("truck", "Caminhao", tag="Player", layer=PLAYER_LAYER, position=start, rotation=[0, yaw, 0], components=[
        {"type": "MeshRenderer", "mesh": "Caminhao", "materials": ["Pintura", "Chassi", "Vidro", "Pneu", "Bau"]},
        {"type": "BoxCollider", "center": [0, 2.0, 0.3], "size": [2.5, 2.6, 8.6]},
        {"type": "VehicleController", "wheels": TRUCK_WHEELS},
        {"type": "Velocimetro", "ponteiroEixoZ": ref("ponteiro"), "angleFactor": -1},
        {"type": "guincho", "player": ref("truck"), "posiinicial": r(add(start, [0, 0.7, 0])),
         "rotacaoinicial": [0, yaw, 0], "valorguincho": 150},
        # The engine's note rises with the speed.
        {"type": "AudioSource", "clip": "motor", "loop": True, "volume": 0.5},
        {"type": "EngineSound", "idlePitch": 0.6, "topPitch": 1.9}])
    # The workshop's choices and the saved skin ride along; the workshop shows the stored ones.
    truck = scene.objects[-1]
    scene.obj("acessorios", "Acessorios", parent="truck")
    fields = truckparts.accessories(lambda o: scene.obj(**accessory_args(o)), "acessorios")
    truck["components"] += [{"type": "Caminhão", **fields}, {"type": "URL_texture"}]
    # The rims of the wheel set chosen in the garage.
    scene.obj("rodas", "SelecaoRodas", components=[
        {"type": "SeleçaoRodas", "Rodas": truckparts.rims(lambda o: scene.obj(**accessory_args(o)), "acessorios")}])
    scene.obj("oficina", "Oficina", components=[{"type": "Oficina", "AparecerAviso": False}])
    # The garage's other vehicles ride the same rig: the chosen one's model replaces the truck's look.
    models = [None]
    for n in range(2, len(truckparts.VEHICLES) + 1):
        o = truckparts.model_object(n, parent="truck")
        o["active"] = False
        scene.obj(**accessory_args(o), active=False)
        models.append(ref(o["id"]))
    truck["components"].append({"type": "VeiculoEscolhido", "Veiculos": models,
                                "Padrao": ref("truck", "MeshRenderer"), "SoComPadrao": [ref("acessorios")]})
    # The pose save follows the truck under its own name: the restore reads the truck's name.
    scene.obj("truck.pose", "Caminhao", tag="NewSave", parent="truck")
    scene.obj("pose", "PosicaoSalva", components=[
        {"type": "Instantiate", "Veiculos": [ref("truck", "Transform")], "TempoEntreSave": 5}])
    # The truck starts inside this box: its first touch puts the truck back where it was left.
    scene.obj("pose.inicio", "InicioPosicao", position=add(start, [0, 1.5, 0]), components=[
        {"type": "BoxCollider", "size": [6, 4, 12], "isTrigger": True},
        {"type": "TriggerEvents", "tag": "Player",
         "onEnter": [call("pose", "Instantiate", "Escolher", 0), call("pose.inicio", "GameObject", "SetActive", False)]}])
    # The camera buttons nudge the pivot; the switch swaps it for the cab's view.
    # The chase rig trails the truck and swings with its heading; the cab's view stays on the truck.
    scene.obj("camera.seguir", "CameraSeguir", components=[{"type": "CameraSeguir", "alvo": ref("truck", "Transform")}])
    scene.obj("camera.pivo", "CameraPivo", parent="camera.seguir", position=[-3, 5.5, -15], components=[
        {"type": "PosicCamera", "botaoAlturaMais": ref("cam.cima"), "botaoAlturaMenos": ref("cam.baixo"),
         "botaoAnguloMais": ref("cam.esquerda"), "botaoAnguloMenos": ref("cam.direita"),
         "botaoDistanciaMais": ref("cam.lado.direita"), "botaoDistanciaMenos": ref("cam.lado.esquerda"),
         "maximoDeslocamentoY": 1, "deslocamentoYPorClick": 0.2, "maximoDeslocamentoX": 1,
         "deslocamentoXPorClick": 0.2}])
    scene.obj("camera", "Main Camera", tag="MainCamera", parent="camera.pivo", rotation=[12, 10, 0], components=[
        {"type": "Camera", "fieldOfView": 55, "farClipPlane": 2500, "cullingMask": -513},
        {"type": "FloatingOrigin", "objects": [], "threshold": 1000}])
    scene.obj("camera.cabine", "CameraCabine", parent="truck", position=[0, 2.9, 4.5], rotation=[4, 0, 0],
              active=False, components=[{"type": "Camera", "fieldOfView": 65, "farClipPlane": 2500,
                                         "cullingMask": -513}])
    scene.obj("troca", "TrocaCam", components=[
        {"type": "TrocaCam", "Camera1": ref("camera.pivo"), "Camera2": ref("camera.cabine")}])
    scene.obj("icone.jogador", "IconeJogador", layer=9, parent="truck", position=[0, 30, 0], scale=[12, 1, 12],
              components=[{"type": "MeshRenderer", "mesh": "Box", "materials": ["LuzAmarela"]}])


def hud(scene):
    scene.obj("eventsystem", "EventSystem", components=[{"type": "EventSystem"}])
    scene.obj("settings", "RenderSettings", components=[
        {"type": "RenderSettings", "skybox": "Ceu", "ambientLight": [0.45, 0.48, 0.55], "fog": True,
         "fogColor": [0.74, 0.81, 0.88], "fogStartDistance": 150, "fogEndDistance": 900}])
    scene.obj("canvas", "Canvas", components=[{"type": "Canvas"}])
    scene.obj("money", "Dinheiro", parent="canvas", position=[24, -20, 0], components=[
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [320, 52]},
        {"type": "Image", "color": [0, 0, 0, 0.5], "raycastTarget": False},
        {"type": "Text", "text": "", "fontSize": 32, "alignment": "MiddleCenter", "raycastTarget": False},
        {"type": "Dinheiro", "MoneyUI": ref("money", "Text")}])
    ui(scene, "dica", "Dica", "canvas", [0.5, 1], [0, -20], [600, 30], [0, 0, 0, 0.4],
       "Setas ou WASD: dirigir · Espaço: freio de mão · C: câmera · P: pausa", 16)
    ui(scene, "lavar", "BotaoLavar", "canvas", [0, 1], [24, -84], [220, 44], "#2e9e48", "Lavar pneus", 22,
       button=[call("lama", "LAMATESTE", "limparpneu")])
    ui(scene, "guincho", "BotaoGuincho", "canvas", [0, 1], [24, -136], [220, 44], "#9e6a2e", "Guincho −R$ 150",
       22, button=[call("truck", "guincho", "Setguinchar")])
    # The roadside camera's reading, and the two fine notices.
    ui(scene, "radar.painel", "PainelRadar", "canvas", [0, 1], [24, -192], [220, 86], [0, 0, 0, 0.55])
    ui(scene, "radar.titulo", "Titulo", "radar.painel", [0.5, 1], [0, -4], [220, 28], None, "Radar  km/h", 18)
    scene.obj("radar.velocidade", "Velocidade", parent="radar.painel", position=[0, 6, 0], components=[
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "sizeDelta": [220, 54]},
        {"type": "Text", "text": "", "fontSize": 42, "alignment": "MiddleCenter", "color": "#ffd54a",
         "raycastTarget": False}])
    for id, name, y, fine in (("multa1", "Multa", -64, 520), ("multa2", "Multa2", -136, 430)):
        scene.obj(id, name, active=False, parent="canvas", position=[0, y, 0], components=[
            {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [420, 64]},
            {"type": "Image", "color": [0.75, 0.05, 0.05, 0.85], "raycastTarget": False}])
        scene.obj(id + ".texto", "Texto", parent=id, components=[
            {"type": "Text", "text": f"MULTADO  −R$ {fine}", "fontSize": 34, "alignment": "MiddleCenter",
             "raycastTarget": False}])
    instruments(scene)
    camera_buttons(scene)
    pause(scene)
    pedals = [("esquerda", "Esquerda", [0, 0], [24, 80], "◀", "SteerLeft", [0, 0, 0, 0.45]),
              ("direita", "Direita", [0, 0], [170, 80], "▶", "SteerRight", [0, 0, 0, 0.45]),
              ("freio", "Freio", [1, 0], [-170, 80], "Freio", "Brake", [0.6, 0.1, 0.1, 0.7]),
              ("acelerador", "Acelerador", [1, 0], [-24, 80], "Acelerar", "Throttle", [0.1, 0.5, 0.15, 0.7])]
    for id, name, anchor, pos, label, op, color in pedals:
        ui(scene, "pedal." + id, name, "canvas", anchor, pos, [130, 130], color, label,
           pointer=([call("truck", "VehicleController", "Press" + op)],
                    [call("truck", "VehicleController", "Release" + op)]))
    # The GPS: one button a destination, and one to switch it off.
    ui(scene, "gps.titulo", "TituloGPS", "canvas", [1, 1], [-24, -262], [220, 32], [0, 0, 0, 0.5], "GPS", 22)
    for k, (name, _, _) in enumerate(DESTINATIONS):
        ui(scene, "gps." + name.lower(), "Botao" + name, "canvas", [1, 1], [-24, -298 - 38 * k], [220, 34],
           [0.1, 0.35, 0.6, 0.85], name, 22,
           button=[call("gps.ligar", "AtivarGPS", "LigarGPS", ref("destino." + name.lower()))])
    ui(scene, "gps.desligar", "BotaoDesligarGPS", "canvas", [1, 1], [-24, -298 - 38 * len(DESTINATIONS)],
       [220, 34], [0.3, 0.3, 0.3, 0.85], "Desligar GPS", 20, button=[call("GPS", "GPS", "DesligarGPS")])


def pause(scene):
    """P stops the game's time behind a panel."""
    scene.obj("pausa", "Pausa", components=[{"type": "Pausa", "painel": ref("pausa.painel")}])
    ui(scene, "pausa.painel", "Pausado", "canvas", [0.5, 0.5], [0, 0], [420, 150], [0, 0, 0, 0.7])
    scene.objects[-1]["active"] = False
    scene.obj("pausa.texto", "Texto", parent="pausa.painel", position=[0, 18, 0], components=[
        {"type": "RectTransform", "sizeDelta": [400, 70]},
        {"type": "Text", "text": "Pausado", "fontSize": 52, "alignment": "MiddleCenter", "raycastTarget": False}])
    scene.obj("pausa.dica", "Dica", parent="pausa.painel", position=[0, -40, 0], components=[
        {"type": "RectTransform", "sizeDelta": [400, 36]},
        {"type": "Text", "text": "P ou Start: continuar", "fontSize": 22, "alignment": "MiddleCenter",
         "raycastTarget": False}])


def camera_buttons(scene):
    """Nudge and switch the camera, on the left between the notices and the pedals."""
    buttons = [("cam.cima", "CameraCima", 24, 50, "▲", None), ("cam.troca", "TrocarCamera", 88, 50, "◉",
                                                                  [call("troca", "TrocaCam", "TrocarCam", 1)]),
               ("cam.baixo", "CameraBaixo", 152, 50, "▼", None),
               ("cam.esquerda", "CameraGirarEsquerda", 24, -14, "↶", None),
               ("cam.direita", "CameraGirarDireita", 152, -14, "↷", None),
               ("cam.lado.esquerda", "CameraEsquerda", 24, -78, "◀", None),
               ("cam.lado.direita", "CameraDireita", 152, -78, "▶", None)]
    for id, name, x, y, glyph, click in buttons:
        # PosicCamera listens to the nudge buttons itself; only the switch is bound here.
        ui(scene, id, name, "canvas", [0, 0.5], [x, y], [56, 56], [0, 0, 0, 0.45], glyph, 26, button=click or [])


def prompts(scene):
    """Pictures and prompts that road-side volumes show."""
    def panel(id, name, text, color):
        ui(scene, id, name, "canvas", [0.5, 1], [0, -210], [480, 56], color, text, 26)
        scene.objects[-1]["active"] = False
        scene.objects[-1]["components"][1]["raycastTarget"] = False

    # Leaving town: a picture shown once for a few seconds.
    scene.obj("placa.rodovia", "PlacaRodovia", parent="canvas", position=[0, -60, 0], components=[
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
         "sizeDelta": [120, 120]},
        {"type": "Image", "color": [1, 1, 1, 1], "sprite": "placa60", "raycastTarget": False}])
    scene.obj("zona.placa.rodovia", "ZonaPlacaRodovia", position=[470.0, 2, -LANE_OFFSET], components=[
        {"type": "BoxCollider", "size": [6, 4, ROAD_WIDTH], "isTrigger": True},
        {"type": "Imagem", "TempoDaImagem": 4, "_Imagem": ref("placa.rodovia", "Image")}])
    # Before the first toll: shown while the player is in the approach.
    panel("aviso.pedagio", "AvisoPedagio", "Pedágio à frente: R$ 100", [0.85, 0.55, 0.05, 0.9])
    scene.obj("zona.aviso.pedagio", "ZonaAvisoPedagio", position=[1250.0, 2, 0], components=[
        {"type": "BoxCollider", "size": [120, 4, ROAD_WIDTH + 4], "isTrigger": True},
        {"type": "OffCanvas", "Canvas1": ref("aviso.pedagio")}])
    # The farm road's mud: a prompt while the player's truck is in it.
    panel("aviso.lama", "AvisoLama", "Lama! Lave os pneus depois", [0.45, 0.3, 0.12, 0.9])
    scene.obj("zona.aviso.lama", "ZonaAvisoLama", position=[FARM_ROAD_X, 2, 600.0], components=[
        {"type": "BoxCollider", "size": [ROAD_WIDTH + 4, 4, 60], "isTrigger": True},
        {"type": "ChamarcanvasTAG", "TAG": "Player", "Canvas1": ref("aviso.lama")}])


def instruments(scene):
    """The fuel bar and the speedometer, at the bottom between the pedals."""
    ui(scene, "gasolina", "Gasolina", "canvas", [0.5, 0], [-170, 24], [300, 70], [0, 0, 0, 0.5])
    ui(scene, "gasolina.titulo", "Titulo", "gasolina", [0.5, 1], [0, -4], [300, 26], None, "Combustível", 20)
    ui(scene, "gasolina.fundo", "DOWNGasolina", "gasolina", [0.5, 0], [0, 10], [270, 22], [0.15, 0.15, 0.15, 1])
    ui(scene, "gasolina.nivel", "UPGasolina", "gasolina", [0.5, 0], [0, 10], [270, 22], [0, 1, 0, 1])
    scene.obj("gasolina.controle", "Nivel", parent="gasolina", components=[
        {"type": "Slider", "interactable": False, "minValue": 0, "maxValue": 1, "value": 1}])
    scene.obj("gasolina.sistema", "SistemaGasolina", components=[
        {"type": "SistemaDeGasolinaESono", "UPGasolina": ref("gasolina.nivel", "Image"),
         "DOWNGasolina": ref("gasolina.fundo", "Image"), "controleDeGasolina": ref("gasolina.controle", "Slider"),
         "variaçaoDeConsumo": 0.004}])
    ui(scene, "velocimetro", "Velocimetro", "canvas", [0.5, 0], [170, 24], [240, 130], [0, 0, 0, 0.5])
    for value, pos, align in ((0, [-100, 18], "MiddleLeft"), (90, [0, 110], "MiddleCenter"),
                              (180, [100, 18], "MiddleRight")):
        scene.obj(f"velocimetro.{value}", f"Marca{value}", parent="velocimetro", position=pos + [0], components=[
            {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0.5],
             "sizeDelta": [60, 24]},
            {"type": "Text", "text": str(value), "fontSize": 18, "alignment": align, "color": [1, 1, 1, 0.8],
             "raycastTarget": False}])
    scene.obj("ponteiro", "Ponteiro", parent="velocimetro", position=[0, 12, 0], rotation=[0, 0, -90], components=[
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "sizeDelta": [5, 92]},
        {"type": "Image", "color": "#ff5a2a", "raycastTarget": False}])


def feature(scene, id, name, origin, yaw):
    """A road-side group: its children are placed in the road's own frame (x right, z along)."""
    return scene.obj(id, name, position=origin, rotation=[0, yaw, 0])


def speed_camera(scene, id, kind, origin, yaw, limit, notice, display=False):
    g = feature(scene, id, kind, origin, yaw)
    scene.obj(id + ".poste", "PostePlaca", parent=g, position=[5.2, 1.4, -12], scale=[0.1, 1.4, 0.1],
              components=[{"type": "MeshRenderer", "mesh": "Cylinder", "materials": ["Chassi"]}])
    scene.obj(id + ".placa", f"Placa{limit}", parent=g, position=[5.2, 3.3, -12.06], scale=[1.3, 1.3, 1],
              components=[{"type": "MeshRenderer", "mesh": "Quad", "castShadows": False, "materials": [
                  {"name": f"Placa{limit}", "shader": "Transparent", "mainTexture": f"placa{limit}"}]}])
    scene.obj(id + ".modelo", "PosteRadar", parent=g, position=[5.5, 0, 0],
              components=[{"type": "MeshRenderer", "mesh": "Radar", "materials": ["Concreto", "Vidro"]}])
    radar = {"type": kind, "Tag": "Player", "Limite": limit, "Multaa": ref(notice)}
    if display:  # one camera owns the panel: each writes its reading every frame
        radar["velocidade"] = ref("radar.velocidade", "Text")
    scene.obj(id + ".volume", "Volume", parent=g, position=[LANE_OFFSET, 2, 0],
              components=[{"type": "BoxCollider", "size": [4, 4, 2], "isTrigger": True}, radar])


def toll_plaza(scene, id, origin, yaw):
    """A barrier across the right-hand lane; passing it costs the toll."""
    g = scene.obj(id, "Pedagio", position=origin, rotation=[0, yaw, 0], components=[
        {"type": "MepPedagio", "objBloqueio": ref(id + ".bloqueio"), "objetoPraRotacionar": ref(id + ".braco")}])
    x = LANE_OFFSET
    scene.obj(id + ".cabine", "Cabine", parent=g, position=[x + 4.6, 1.5, 0], scale=[2.2, 3, 3.5],
              components=[{"type": "MeshRenderer", "mesh": "Box", "materials": ["Concreto"]}, {"type": "BoxCollider"}])
    scene.obj(id + ".cobertura", "Cobertura", parent=g, position=[0, 6, 0], scale=[18, 0.4, 8],
              components=[{"type": "MeshRenderer", "mesh": "Box", "materials": ["Branco"]}])
    for k, cx in enumerate((-8.5, 8.5)):
        scene.obj(f"{id}.coluna{k}", "Coluna", parent=g, position=[cx, 3, 0], scale=[0.4, 3, 0.4],
                  components=[{"type": "MeshRenderer", "mesh": "Cylinder", "materials": ["Branco"]}])
    scene.obj(id + ".base", "CancelaBase", parent=g, position=[x + 3.3, 1.1, -1.9], rotation=[0, -90, 0],
              components=[{"type": "MeshRenderer", "mesh": "Box", "materials": ["Vermelho"]}])
    scene.obj(id + ".braco", "CancelaBraco", parent=id + ".base")
    scene.obj(id + ".braco.modelo", "Cancela", parent=id + ".braco", rotation=[0, -90, 0],
              components=[{"type": "MeshRenderer", "mesh": "Cancela", "materials": ["Branco", "Vermelho"]}])
    scene.obj(id + ".bloqueio", "Bloqueio", parent=g, position=[x, 0.6, -22], scale=[4, 1.2, 0.3],
              components=[{"type": "MeshRenderer", "mesh": "Box", "materials": ["Vermelho"]}, {"type": "BoxCollider"}])
    volume = {"type": "BoxCollider", "size": [4, 3, 2], "isTrigger": True}
    scene.obj(id + ".entrada", "Entrada", parent=g, position=[x, 1.5, -7], components=[
        volume, {"type": "MepPedagioEntrada", "scriptPedagio": ref(id, "MepPedagio")}])
    scene.obj(id + ".saida", "Saida", parent=g, position=[x, 1.5, 8], components=[
        volume, {"type": "MepPedagioSaida", "scriptPedagio": ref(id, "MepPedagio")},
        {"type": "TriggerEvents", "tag": "Player", "onEnter": [call("money", "Dinheiro", "PEDAGIO100")]}])


def mud(scene, origin, yaw):
    g = feature(scene, "lama.trecho", "TrechoLama", origin, yaw)
    scene.obj("lama.visual", "Lamacal", parent=g, position=[0, 0.05, 0], scale=[ROAD_WIDTH - 1, 0.02, 30],
              components=[{"type": "MeshRenderer", "mesh": "Box", "castShadows": False, "materials": [
                  {"name": "Lama", "mainTexture": "lama", "mainTextureScale": [4, 14], "floats": {"_Glossiness": 0.35}}]}])
    scene.obj("lama", "Lama", parent=g, position=[0, 1, 0], components=[
        {"type": "BoxCollider", "size": [ROAD_WIDTH, 2, 30], "isTrigger": True},
        {"type": "LAMATESTE", "Lama": "lama", "pneulimpo": "pneu", "MaterialRoda": "Pneu"}])


def rules(scene):
    east = 90.0  # the highway's heading, eastbound
    speed_camera(scene, "radar.cidade", "Radar", [300.0, 0, 60.0], 0.0, 50, "multa1")
    speed_camera(scene, "radar.rodovia1", "Radar", [900.0, 0, 0], east, 60, "multa1", display=True)
    speed_camera(scene, "radar.rodovia2", "Radar2", [2000.0, 0, 0], east, 60, "multa2")
    speed_camera(scene, "radar.rodovia3", "Radar2", [3800.0, 0, 0], east, 60, "multa2")
    toll_plaza(scene, "pedagio1", [1400.0, 0, 0], east)
    toll_plaza(scene, "pedagio2", [3200.0, 0, 0], east)
    mud(scene, [FARM_ROAD_X, 0, 600.0], 0.0)


def navigation(scene, net):
    scene.obj("GPS", "GPS", components=[
        {"type": "GPS", "points": gps_graph(net), "playerReal": ref("truck"), "playerIcone": ref("icone.jogador"),
         "distanciadestino": 25},
        {"type": "RouteDrawer", "larguraLinha": 6,
         "materialLinha": {"name": "LinhaGPS", "shader": "Unlit", "color": [0.1, 0.6, 1, 1]}}])
    scene.obj("gps.ligar", "LigarGPS", components=[
        {"type": "AtivarGPS", "player": ref("truck"), "gps": ref("GPS", "GPS")}])
    icons = []
    for name, p, reward in DESTINATIONS:
        scene.obj("destino." + name.lower(), name, position=p)
        arrival = "chegada." + name.lower()
        scene.obj(arrival, "Chegada" + name, position=add(p, [0, 2, 0]), components=[
            {"type": "BoxCollider", "size": [14, 4, 14], "isTrigger": True},
            {"type": "TriggerEvents", "tag": "Player",
             "onEnter": [call("money", "Dinheiro", reward), call(arrival, "GameObject", "SetActive", False)]}])
        icons.append(scene.obj("icone." + name.lower(), "Icone" + name, layer=9, position=add(p, [0, 30, 0]),
                               scale=[16, 1, 16],
                               components=[{"type": "MeshRenderer", "mesh": "Box", "materials": ["LuzVermelha"]}]))
    scene.obj("camera.minimapa", "CameraMinimapa", parent="truck", position=[0, 400, 0], rotation=[90, 0, 0],
              components=[{"type": "Camera", "orthographic": True, "orthographicSize": 220, "depth": 1,
                           "cullingMask": 513, "clearFlags": "SolidColor",
                           "backgroundColor": [0.12, 0.14, 0.18, 1],
                           "rect": {"x": 0.78, "y": 0.66, "width": 0.2, "height": 0.32}}])
    scene.obj("icones", "Icones", components=[
        {"type": "BillBoardIcones", "icones": [ref(i) for i in icons], "cameraMinimapa": ref("camera.minimapa")}])


# ---- traffic ---------------------------------------------------------------------------

TRAFFIC_LAYER_BOX = 10  # red lights' lane boxes: rays see them, the player's truck drives through
PLAYER_LAYER = 8

PAINTS = [
    ("Pintura", None),
    ("PinturaAzul", None),
    ("PinturaAmarela", {"name": "PinturaAmarela", "color": "#e0b020", "floats": {"_Metallic": 0.3, "_Glossiness": 0.6}}),
    ("PinturaBranca", {"name": "PinturaBranca", "color": "#e8e8e4", "floats": {"_Metallic": 0.2, "_Glossiness": 0.7}}),
    ("PinturaVerde", {"name": "PinturaVerde", "color": "#2e7d3a", "floats": {"_Metallic": 0.3, "_Glossiness": 0.6}}),
]


def paint(k):
    name, inline = PAINTS[k % len(PAINTS)]
    return inline or name


def traffic_template(scene, id, mesh, paint_material, max_velocity, size, sensor_z, bus=False):
    """A traffic vehicle: kinematic body, running sound, the horn at its front sensor."""
    scene.obj(id, id, tag="AI", template=True, components=[
        {"type": "MeshRenderer", "mesh": mesh, "materials": [paint_material, "Chassi", "Vidro", "Pneu"]},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "center": [0, size[1] / 2, 0], "size": size},
        {"type": "AudioSource", "clip": "motor", "loop": True, "playOnAwake": True, "volume": 0.4},
        {"type": "AIVehicle", "maxVelocity": max_velocity, "distanceToDestroy": 400,
         "sensorStartPosition": ref(id + ".sensor", "Transform"), "wheels": []}])
    scene.obj(id + ".sensor", "Sensor", parent=id, position=[0, size[1] / 2, sensor_z], template=True,
              components=[{"type": "AudioSource", "clip": "buzina"}])
    if bus:
        # Toll barriers open for buses: a small body inside, behind the sensor, wears the tag.
        scene.obj(id + ".onibus", "Onibus", tag="AIBus", parent=id, position=[0, size[1] / 2, -size[2] / 4],
                  template=True, components=[{"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": True}])


class Lanes:
    """Right-hand lanes of the town's streets and their waypoints."""

    def __init__(self, net, names):
        self.net = net
        self.names = names  # the crossings traffic drives between
        self.lanes = {}  # (a, b) -> [waypoint ids], first to last

    def build(self, scene):
        scene.obj("trafego.pontos", "PontosTrafego")
        for a, b, _ in self.net.roads:
            if a in self.names and b in self.names:
                for u, v in ((a, b), (b, a)):
                    self.lane(scene, u, v)
        for (a, b), ids in self.lanes.items():
            for u, v in zip(ids, ids[1:]):
                self.link(scene, u, [v])
            # At the crossing: every way on but back, or back at a dead end.
            on = [self.lanes[(b, c)][0] for c, _ in self.net.links(b) if (b, c) in self.lanes and c != a]
            self.link(scene, ids[-1], on or [self.lanes[(b, a)][0]])

    def lane(self, scene, a, b):
        pa, pb = self.net.nodes[a], self.net.nodes[b]
        d = unit(sub(pb, pa))
        side = scale(right_of(d), LANE_OFFSET)
        ids = []
        for k, p in enumerate(along(pa, pb, WAYPOINT_STEP, STOP_BACK, STOP_BACK)):
            id = f"wp.{a}.{b}.{k}"
            # On the road: traffic steers at a waypoint along the full direction, height included.
            scene.obj(id, "Waypoint", parent="trafego.pontos", position=add(p, side),
                      rotation=[0, heading(d), 0])
            ids.append(id)
        self.lanes[(a, b)] = ids

    def link(self, scene, id, nexts):
        o = next(o for o in scene.objects if o["id"] == id)
        o["components"] = [{"type": "BoxCollider", "center": [0, 1.5, 0], "size": [6, 3, 6], "isTrigger": True},
                           {"type": "AIWaypoint", "nextWaypoint": [ref(n, "Transform") for n in nexts]}]

    def spawn_points(self, scene, every):
        """A spawn point in the middle of every `every`-th lane, heading for that lane's end."""
        for k, ((a, b), ids) in enumerate(sorted(self.lanes.items())):
            if k % every:
                continue
            pa, pb = self.net.nodes[a], self.net.nodes[b]
            d = unit(sub(pb, pa))
            # Clones appear where the spawn point stands: on the road.
            p = add(scale(add(pa, pb), 0.5), scale(right_of(d), LANE_OFFSET))
            scene.obj(f"spawn.{a}.{b}", "PontoSpawn", parent="trafego", position=p, rotation=[0, heading(d), 0],
                      components=[{"type": "BoxCollider", "center": [0, 1.5, 0], "size": [4, 3, 9], "isTrigger": True},
                                  {"type": "AIInstantiate", "nextWaypoint": ref(ids[-1], "Transform")}])


def light_group(scene, net, crossing, lanes):
    """One green at a time over the crossing's approaches; a red one's box stops traffic."""
    c = net.nodes[crossing]
    gid = f"semaforos.{crossing}"
    approaches = [(a, b) for (a, b) in lanes.lanes if b == crossing]
    scene.obj(gid, "Semaforos", position=c, components=[{"type": "TrafficLights", "time": 10, "trafficLights": [
        {"collider": ref(f"{gid}.barra{k}", "BoxCollider"), "green": ref(f"{gid}.verde{k}"),
         "red": ref(f"{gid}.vermelho{k}")} for k in range(len(approaches))]}])
    for k, (a, b) in enumerate(approaches):
        d = unit(sub(net.nodes[b], net.nodes[a]))
        side = right_of(d)
        stop = add(scale(d, -(STOP_BACK - 2.5)), scale(side, LANE_OFFSET))  # from the crossing's centre
        yaw = heading(d)
        scene.obj(f"{gid}.barra{k}", "Barreira", parent=gid, layer=TRAFFIC_LAYER_BOX,
                  position=add(stop, [0, 1, 0]), rotation=[0, yaw, 0],
                  components=[{"type": "BoxCollider", "size": [3.4, 2, 0.4]}])
        # The player driving in on red closes the group's pay window.
        scene.obj(f"{gid}.zona{k}", "ZonaSinal", parent=gid, position=add(add(stop, scale(d, -3)), [0, 1.5, 0]),
                  rotation=[0, yaw, 0],
                  components=[{"type": "BoxCollider", "size": [3.4, 3, 2], "isTrigger": True}, {"type": "Multa"}])
        head = add(add(stop, scale(side, ROAD_WIDTH / 2 - LANE_OFFSET + 1.0)), [0, 0, 0])
        scene.obj(f"{gid}.poste{k}", "Poste", parent=gid, position=add(head, [0, 2.4, 0]), scale=[0.18, 2.4, 0.18],
                  components=[{"type": "MeshRenderer", "mesh": "Cylinder", "materials": ["Chassi"]}])
        # Facing the drivers who come this way.
        scene.obj(f"{gid}.cabeca{k}", "Semaforo", parent=gid, position=add(head, [0, 5.4, 0]),
                  rotation=[0, (yaw + 180) % 360, 0], scale=[1.8, 1.8, 1.8],
                  components=[{"type": "MeshRenderer", "mesh": "Semaforo", "materials": ["Chassi"] * 4}])
        for lamp, y, mat in (("vermelho", 0.35, "LuzVermelha"), ("verde", -0.35, "LuzVerde")):
            scene.obj(f"{gid}.{lamp}{k}", lamp.capitalize(), parent=f"{gid}.cabeca{k}", position=[0, y, -0.2],
                      rotation=[90, 0, 0], scale=[0.27, 0.02, 0.27],
                      components=[{"type": "MeshRenderer", "mesh": "Cylinder", "materials": [mat],
                                   "castShadows": False}])


def standalone_light(scene, position, yaw):
    """A light on its own timer; closed, it counts as traffic."""
    scene.obj("semaforo.avulso", "SemaforoAvulso", tag="Semaforo", position=position, rotation=[0, yaw, 0],
              components=[{"type": "Semaforos", "Aberto": True, "TempoInicial": 3, "TempoAberto": 12,
                           "TempoFechado": 8, "Verde": ref("semaforo.avulso.verde", "Light"),
                           "Vermelho": ref("semaforo.avulso.vermelho", "Light")}])
    scene.obj("semaforo.avulso.poste", "Poste", parent="semaforo.avulso", position=[0, 2.4, 0],
              scale=[0.18, 2.4, 0.18], components=[{"type": "MeshRenderer", "mesh": "Cylinder", "materials": ["Chassi"]}])
    scene.obj("semaforo.avulso.cabeca", "Semaforo", parent="semaforo.avulso", position=[0, 5.4, 0],
              rotation=[0, 180, 0], scale=[1.8, 1.8, 1.8],
              components=[{"type": "MeshRenderer", "mesh": "Semaforo", "materials": ["Chassi"] * 4}])
    for lamp, y, color in (("vermelho", 0.35, [1, 0.1, 0.05]), ("verde", -0.35, [0.1, 1, 0.2])):
        scene.obj(f"semaforo.avulso.{lamp}", lamp.capitalize(), parent="semaforo.avulso.cabeca",
                  position=[0, y, -0.6], components=[
                      {"type": "Light", "lightType": "Point", "color": color, "intensity": 2, "range": 6}])


def traffic(scene, net, rng):
    town = {n for n in net.nodes if n.startswith("c")}
    lanes = Lanes(net, town)
    lanes.build(scene)
    scene.obj("trafego", "Trafego", components=[{"type": "AIController", "vehiclesToInstantiate": [
        {"vehicleTemplate": ref("modelo.carro1"), "chanceInstantiate": 4},
        {"vehicleTemplate": ref("modelo.carro2"), "chanceInstantiate": 3},
        {"vehicleTemplate": ref("modelo.carro3"), "chanceInstantiate": 3},
        {"vehicleTemplate": ref("modelo.onibus"), "chanceInstantiate": 1}],
        "minDistanceToInstantiate": 60, "distanceToDestroy": 450, "timeToIntantiate": 6, "timeToCheck": 3,
        "canInstantiate": True, "maxVehicles": 24}])
    lanes.spawn_points(scene, 4)
    picks = rng.sample(range(len(PAINTS)), 3)
    for k, pick in enumerate(picks):
        # A sedan, a hatch and a pickup or an SUV: traffic of several shapes.
        mesh = ["Carro", "Carro2", "Carro3", "Carro4"][(k + pick) % 4]
        traffic_template(scene, f"modelo.carro{k + 1}", mesh, paint(pick), 40 + 5 * k, [1.8, 1.6, 4.2], 2.3)
    traffic_template(scene, "modelo.onibus", "Onibus", "Branco", 35, [2.6, 3.2, 12], 6.2, bus=True)
    for crossing in ("c2_2", "c1_3"):
        light_group(scene, net, crossing, lanes)
    standalone_light(scene, add(net.nodes["c3_1"], [ROAD_WIDTH / 2 + 1.5, 0, -30]), 0.0)
    # Away from the player the farm and the port keep their props switched off.
    for name, p, props in (("fazenda", net.nodes["fazenda"], "Celeiro"), ("porto", net.nodes["porto"], "Conteiner")):
        ids = []
        for k in range(6):
            pid = f"{name}.objeto{k}"
            scene.box(pid, props, add(p, [30 + 14 * (k % 3), 3, -30 + 16 * (k // 3)]), [10, 6, 12],
                      paint(k + 1) if name == "porto" else "Vermelho")
            scene.objects[-1]["active"] = False
            ids.append(pid)
        scene.obj(f"zona.{name}", "ZonaOtimizacao", position=add(p, [0, 5, 0]), components=[
            {"type": "BoxCollider", "size": [400, 10, 400], "isTrigger": True},
            {"type": "AIOtimization", "objects": [ref(i) for i in ids]}])


def build(seed):
    rng = random.Random(seed)
    scene = Scene()
    net = network()
    draw_roads(scene, net)

    extent_x, extent_z = HIGHWAY_END + 400, FARM_END + 400
    centre = [extent_x / 2 - 200, 0, extent_z / 2 - 200]
    scene.obj("chao.fisico", "ChaoFisico", layer=9, components=[
        {"type": "GroundCollider",
         "pieces": [{"center": r(add(centre, [0, -0.5, 0])), "size": [extent_x + 4000, 1, extent_z + 4000]}]}])
    # The grass is tiled every 10 m: stretched over the whole plain, shadows would shimmer on it.
    tiles = [(extent_x + 4000) / 10, (extent_z + 4000) / 10]
    scene.obj("chao", "Chao", position=centre, scale=[tiles[0], 1, tiles[1]], components=[
        {"type": "MeshRenderer", "mesh": "Plane", "castShadows": False, "materials": [
            {"name": "GramaMapa", "mainTexture": "grama", "mainTextureScale": tiles, "floats": {"_Glossiness": 0.1}}]}])
    scene.obj("fisica", "Fisica", components=[
        {"type": "PhysicsSettings", "ignoreLayerCollisions": [[PLAYER_LAYER, TRAFFIC_LAYER_BOX]]}])
    scene.obj("sol", "Sol", rotation=[45, 130, 0], components=[
        {"type": "Light", "lightType": "Directional", "intensity": 1.1, "color": [1, 0.96, 0.88], "shadows": True}])

    # The truck starts in town, on the right-hand lane of the first street, facing east.
    player(scene, [20.0, 0.2, -LANE_OFFSET], 90.0)
    hud(scene)
    rules(scene)
    prompts(scene)
    navigation(scene, net)
    traffic(scene, net, rng)
    scene.obj("sair", "Sair", components=[{"type": "ExitApp"}])  # the back key quits from here too
    return scene


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("--out", default=str(ROOT / "assets/scenes/Mapa.json"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    return write_or_check(build(args.seed).text(), args.out, "tools/mapgen/mapgen.py", args.check)


if __name__ == "__main__":
    sys.exit(main())
