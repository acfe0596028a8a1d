#!/usr/bin/env python3
"""The garage scene: fifteen vehicles to buy and drive, wheel sets, the workshop, paint and skins.

Deterministic: it writes the same file every time. The output is committed
(assets/scenes/Garagem.json); run this again after changing it, then `truckgame --check` the file.

    tools/scenegen/garagem.py [--out assets/scenes/Garagem.json] [--check]

--check writes nothing and fails when the file is not what the generator writes.
"""
import argparse
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import truckparts  # noqa: E402
from scenefile import call, ref, write_or_check  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]



# The paint buttons: the material and the swatch's colour.
PAINTS = [("Pintura", [0.78, 0.16, 0.12, 1]), ("PinturaAzul", [0.12, 0.31, 0.78, 1]),
          ("Vermelho", [0.85, 0.1, 0.1, 1]), ("Branco", [0.95, 0.95, 0.95, 1]), ("Cromado", [0.7, 0.72, 0.75, 1])]

DARK = [0.15, 0.15, 0.18, 0.8]
PANEL = [0, 0, 0, 0.55]
GREEN = [0.18, 0.55, 0.25, 0.9]
BLUE = [0.12, 0.35, 0.7, 0.9]
RED = [0.7, 0.12, 0.1, 0.9]


class Scene:
    def __init__(self):
        self.objects = []
        self.ids = set()

    def add(self, o):
        assert o["id"] not in self.ids, o["id"]
        self.ids.add(o["id"])
        self.objects.append(o)
        return o["id"]

    def text(self):
        lines = ",\n".join("    " + json.dumps(o, ensure_ascii=False) for o in self.objects)
        return '{\n  "objects": [\n' + lines + "\n  ]\n}\n"


def rect(anchor, size, pivot=None):
    return {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot or anchor,
            "sizeDelta": size}


def label(text, size=24, align="MiddleCenter"):
    return {"type": "Text", "text": text, "fontSize": size, "alignment": align, "raycastTarget": False}


def widget(s, id, name, anchor, pos, size, color=None, text=None, font=24, click=None, active=None,
           parent="canvas"):
    """A panel, a caption or a button (with its caption as a child, as the engine's buttons have)."""
    comps = [rect(anchor, size)]
    if color is not None:
        img = {"type": "Image", "color": color}
        if click is None:
            img["raycastTarget"] = False
        comps.append(img)
    if text is not None and click is None:
        comps.append(label(text, font))
    if click is not None:
        comps.append({"type": "Button", "onClick": click})
    o = {"id": id, "name": name, "parent": parent, "position": [pos[0], pos[1], 0]}
    if active is not None:
        o["active"] = active
    o["components"] = comps
    s.add(o)
    if text is not None and click is not None:
        s.add({"id": id + ".label", "name": "Texto", "parent": id, "components": [label(text, font)]})
    return id


def hide(id):
    return call(id, "GameObject", "SetActive", False)


def show(id):
    return call(id, "GameObject", "SetActive", True)


def stage(s):
    s.add({"id": "data", "name": "DataGame", "tag": "DATA", "components": [{"type": "DataGame"}]})
    s.add({"id": "sair", "name": "Sair", "components": [{"type": "ExitApp"}]})
    s.add({"id": "controle", "name": "Controle", "components": [{"type": "Menu"}]})
    s.add({"id": "settings", "name": "RenderSettings", "components": [
        {"type": "RenderSettings", "skybox": "Ceu", "ambientLight": [0.5, 0.5, 0.56]}]})
    s.add({"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [-14, 5.2, 14],
           "rotation": [12, 135, 0], "components": [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 500}]})
    s.add({"id": "sun", "name": "Sol", "rotation": [50, 150, 0], "components": [
        {"type": "Light", "lightType": "Directional", "intensity": 1.1, "color": [1, 0.96, 0.9], "shadows": True}]})
    s.add({"id": "floor", "name": "Piso", "scale": [6, 1, 6], "components": [
        {"type": "MeshRenderer", "mesh": "Plane", "materials": ["Concreto"], "castShadows": False}]})
    s.add({"id": "wall", "name": "Parede", "position": [10, 5, -10], "rotation": [0, -45, 0], "scale": [40, 10, 0.4],
           "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Concreto"]}]})


def vehicles(s):
    ids = []
    for n in range(1, len(truckparts.VEHICLES) + 1):
        o = truckparts.model_object(n)
        if n == 1:
            o["id"], o["name"] = "truck", "Caminhao"
        o["position"] = [0, 0, 0]
        s.add(o)
        ids.append(o["id"])
    truck = s.objects[[o["id"] for o in s.objects].index("truck")]
    fields = truckparts.accessories(s.add, "truck")
    # Two skin behaviours on the truck: one keeps the address for the next start, one only tries it.
    truck["components"] += [{"type": "Caminhão", **fields},
                             {"type": "URL_texture", "inputText": ref("skin.field", "InputField")},
                             {"type": "sistemaskin", "inputText": ref("skin.field", "InputField")}]
    return ids


def selection(s, models):
    widget(s, "sel.prev", "BotaoAnterior", [0.5, 0], [-330, 30], [90, 90], DARK, "◀", 34,
           click=[call("selection", "SelectionCar", "Anterior")])
    widget(s, "sel.next", "BotaoProximo", [0.5, 0], [330, 30], [90, 90], DARK, "▶", 34,
           click=[call("selection", "SelectionCar", "Proximo")])
    widget(s, "sel.price", "ValorVeiculos", [0.5, 0], [0, 130], [420, 46], PANEL, "", 30)
    widget(s, "sel.price.caption", "Legenda", [0.5, 0], [0, 176], [420, 30], None, "Preço", 20)
    buy, poor, ask, start = [], [], [], []
    for n, (name, _, _, _, _, price) in enumerate(truckparts.VEHICLES, start=1):
        # Buying asks first; the panel's yes buys, and the notice closes when touched.
        buy.append(widget(s, f"sel.buy{n}", f"Comprar{n}", [0.5, 0], [0, 30], [420, 90], GREEN, "Comprar", 30,
                          click=[show(f"sel.ask{n}")]))
        poor.append(widget(s, f"sel.poor{n}", f"DinheiroInsuficiente{n}", [0.5, 0], [0, 230], [420, 56], RED,
                           "Dinheiro insuficiente", 24, click=[hide(f"sel.poor{n}")], active=False))
        ask.append(widget(s, f"sel.ask{n}", f"DesejaComprar{n}", [0.5, 0.5], [0, 0], [520, 200],
                          [0.06, 0.09, 0.16, 0.94], active=False))
        widget(s, f"sel.ask{n}.pergunta", "Pergunta", [0.5, 1], [0, -20], [500, 80], None,
               f"Comprar {name}?", 28, parent=f"sel.ask{n}")
        widget(s, f"sel.ask{n}.sim", "Sim", [0.5, 0], [-110, 24], [180, 60], GREEN, "Sim", 26,
               click=[call("selection", "SelectionCar", f"ComprarVeiculo{n}"), hide(f"sel.ask{n}")],
               parent=f"sel.ask{n}")
        widget(s, f"sel.ask{n}.nao", "Nao", [0.5, 0], [110, 24], [180, 60], RED, "Não", 26,
               click=[hide(f"sel.ask{n}")], parent=f"sel.ask{n}")
        # Every owned vehicle has its start button: the selection index says which one drives.
        k = n - 1
        start.append(widget(s, f"sel.start{n}", f"Comecar{n}", [0, 1], [24 + 106 * (k % 3), -316 - 52 * (k // 3)],
                            [100, 46], BLUE, f"▶ {n}", 20, active=False,
                            click=[call("controle", "Menu", "ChangeScene", "Carregando")]))
    s.add({"id": "selection", "name": "Selecao", "components": [{
        "type": "SelectionCar", "BotaoProximo": ref("sel.next"), "BotaoAnterior": ref("sel.prev"),
        "Veiculos": [ref(m) for m in models], "BotoesComprar": [ref(b) for b in buy],
        "DinheiroInsuficiente": [ref(p) for p in poor], "DesejaComrpar": [ref(a) for a in ask],
        "ValorCarros": [v[5] for v in truckparts.VEHICLES], "BotaoComeçar": [ref(b) for b in start],
        "QuantidadeVeiculos": len(truckparts.VEHICLES) - 1, "ValorVeiculos": ref("sel.price", "Text"), "truckatt": 0}]})
    widget(s, "voltar", "Voltar", [1, 0], [-24, 30], [150, 60], RED, "Menu", 24,
           click=[call("controle", "Menu", "ChangeScene", "Menu")])


def wheels(s):
    refs = truckparts.rims(s.add, "truck")
    widget(s, "rodas.caption", "Rodas", [0, 0], [24, 96], [200, 34], None, "Rodas", 24)
    # The wheel screen listens to its buttons itself: a binding here would step twice a click.
    widget(s, "rodas.prev", "RodaAnterior", [0, 0], [24, 30], [95, 60], DARK, "◀", 24, click=[])
    widget(s, "rodas.next", "RodaProxima", [0, 0], [129, 30], [95, 60], DARK, "▶", 24, click=[])
    s.add({"id": "rodas", "name": "SelecaoRodas", "components": [{
        "type": "SeleçaoRodas", "Rodas": refs, "ValorRoda": 0, "BotaoProximo": ref("rodas.next"),
        "BotaoAnterior": ref("rodas.prev")}]})


WORKSHOP_OPS = {"Buzina": ("VoltarBuzina", "PassarBuzina"), "Foguinho": ("VoltarFoguinho", "PassarFoguinho"),
                "Lanterna": ("VoltarLanterna", "PassarLanterna"), "Protecao": ("Voltarprotecao", "Passarproteçao"),
                "Tanque": ("VoltarTanque", "Passartanque"), "Capa": ("VoltarCapa", "PassarCapa"),
                "Filtro": ("VoltarFiltro", "PassarFiltro"), "Antena": ("VoltarAntena", "PassarAntena")}
CAPTIONS = {"Protecao": "Proteção"}


def workshop(s):
    for k, (_, _, name, _, _) in enumerate(truckparts.FAMILIES):
        y = -150 - 52 * k
        prev, nxt = WORKSHOP_OPS[name]
        widget(s, f"of.{name}", name, [1, 1], [-128, y], [150, 44], PANEL, CAPTIONS.get(name, name), 22)
        widget(s, f"of.{name}.prev", "Voltar" + name, [1, 1], [-74, y], [50, 44], DARK, "◀", 24,
               click=[call("oficina", "Oficina", prev)])
        widget(s, f"of.{name}.next", "Passar" + name, [1, 1], [-20, y], [50, 44], DARK, "▶", 24,
               click=[call("oficina", "Oficina", nxt)])
    widget(s, "of.limite", "Limite", [1, 1], [-20, -566], [258, 44], RED, "Máximo", 24, active=False)
    s.add({"id": "oficina", "name": "Oficina", "components": [
        {"type": "Oficina", "Limite": ref("of.limite"), "AparecerAviso": True}]})


def paint_shop(s, models):
    widget(s, "paint.caption", "Pintura", [0, 1], [24, -112], [300, 30], None, "Pintura", 22)
    for k, (_, swatch) in enumerate(PAINTS):
        widget(s, f"paint.{k}", f"Cor{k}", [0, 1], [24 + 56 * k, -146], [48, 48], swatch, "", 24,
               click=[call("paint", "SetMaterialManager", "SetColor", k)])
    s.add({"id": "paint", "name": "Tinta", "components": [
        {"type": "SetMaterialManager", "matIndex": [p for p, _ in PAINTS], "busPart": [ref(m) for m in models]}]})
    for id, name, caption, y, op in (("paint.metal", "Metalico", "Metálico", -210, "SetValue"),
                                     ("paint.gloss", "Brilho", "Brilho", -246, "ValueBrilho")):
        widget(s, id + ".caption", caption, [0, 1], [24, y], [120, 30], None, caption, 20)
        s.objects[-1]["components"][-1]["alignment"] = "MiddleLeft"
        s.add({"id": id, "name": name, "parent": "canvas", "position": [144, y - 3, 0], "components": [
            rect([0, 1], [200, 24]), {"type": "Image", "color": [0.1, 0.1, 0.12, 0.8]},
            {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0, "fillRect": ref(id + ".fill", "RectTransform"),
             "onValueChanged": [{**call(id, "BrilhoMaterial", op), "dynamic": True}]},
            {"type": "BrilhoMaterial", "material": "Pintura", "slider": ref(id, "Slider")}]})
        s.add({"id": id + ".fill", "name": "Preenchimento", "parent": id, "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "color": [0.9, 0.7, 0.2, 1], "raycastTarget": False}]})


def skins(s):
    s.add({"id": "skin.field", "name": "LinkSkin", "parent": "canvas", "position": [-40, -20, 0], "components": [
        rect([0.5, 1], [420, 48]), {"type": "Image", "color": [1, 1, 1, 0.92]},
        {"type": "InputField", "textComponent": ref("skin.text", "Text"), "placeholder": ref("skin.hint", "Text")}]})
    s.add({"id": "skin.text", "name": "Texto", "parent": "skin.field", "components": [
        {"type": "Text", "text": "", "fontSize": 20, "alignment": "MiddleLeft", "color": [0, 0, 0, 1]}]})
    s.add({"id": "skin.hint", "name": "Dica", "parent": "skin.field", "components": [
        {"type": "Text", "text": "Cole o link da skin", "fontSize": 20, "alignment": "MiddleLeft",
         "color": [0, 0, 0, 0.45]}]})
    widget(s, "skin.apply", "AplicarSkin", [0.5, 1], [235, -20], [110, 48], GREEN, "Salvar", 22,
           click=[call("truck", "URL_texture", "skin")])
    widget(s, "skin.try", "TestarSkin", [0.5, 1], [355, -20], [110, 48], BLUE, "Testar", 22,
           click=[call("truck", "sistemaskin", "skin")])


def build():
    s = Scene()
    stage(s)
    models = vehicles(s)
    s.add({"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]})
    s.add({"id": "eventsystem", "name": "EventSystem", "components": [{"type": "EventSystem"}]})
    s.add({"id": "money", "name": "Dinheiro", "parent": "canvas", "position": [24, -20, 0], "components": [
        rect([0, 1], [320, 52]), {"type": "Image", "color": PANEL, "raycastTarget": False}, label("", 32),
        {"type": "Dinheiro", "MoneyUI": ref("money", "Text")}]})
    widget(s, "hint", "Dica", [0, 1], [24, -76], [320, 30], None, "E: +R$ 10.000", 20)
    wheels(s)
    workshop(s)
    paint_shop(s, models)
    skins(s)
    selection(s, models)
    return s


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=str(ROOT / "assets/scenes/Garagem.json"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    return write_or_check(build().text(), args.out, "tools/scenegen/garagem.py", args.check)


if __name__ == "__main__":
    sys.exit(main())
