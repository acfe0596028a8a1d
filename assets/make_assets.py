#!/usr/bin/env python3
"""Makes the game's small textures (PNG) and sounds (WAV) from code; run it again to rebuild them."""
import math
import random
import struct
import wave
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
random.seed(7)


def png(path, width, height, pixel):
    rows = b"".join(
        b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    head = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(rows, 9))
                     + chunk(b"IEND", b""))


def clamp(v):
    return max(0, min(255, int(v)))


def noisy(base, spread):
    def pixel(x, y):
        n = random.uniform(-spread, spread)
        return (clamp(base[0] + n), clamp(base[1] + n * 1.2), clamp(base[2] + n * 0.6), 255)
    return pixel


def road(x, y):
    n = random.uniform(-10, 10)
    if 30 <= x <= 33 and (y // 16) % 2 == 0:  # the dashed centre line
        return (clamp(230 + n), clamp(200 + n), 40, 255)
    if x <= 1 or x >= 62:  # the edge lines
        return (clamp(225 + n),) * 3 + (255,)
    return (clamp(62 + n), clamp(62 + n), clamp(66 + n), 255)


def checker(x, y):
    return (220, 40, 40, 255) if (x // 8 + y // 8) % 2 else (40, 60, 220, 255)


def sky(width, height):
    clouds = [(random.uniform(0, width), random.uniform(height * 0.18, height * 0.45),
               random.uniform(10, 28)) for _ in range(40)]
    def pixel(x, y):
        v = y / (height - 1)  # 0 at the zenith, 1 at the nadir
        if v < 0.5:
            t = (v / 0.5) ** 1.6
            c = [40 + 150 * t, 110 + 110 * t, 200 + 45 * t]
            for cx, cy, r in clouds:
                dx = min(abs(x - cx), width - abs(x - cx))
                d = math.hypot(dx, (y - cy) * 2.2)
                if d < r:
                    k = (1 - d / r) ** 0.7 * 0.85
                    c = [c[i] + (250 - c[i]) * k for i in range(3)]
        else:
            t = ((v - 0.5) / 0.5) ** 0.5
            c = [110 - 50 * t, 140 - 60 * t, 95 - 45 * t]  # far fields, under the horizon
        return (clamp(c[0]), clamp(c[1]), clamp(c[2]), 255)
    return pixel


def tyre(x, y):
    groove = 35 if (x + y // 2) % 8 < 2 else 0
    return (clamp(45 - groove * 0.5), clamp(45 - groove * 0.5), clamp(48 - groove * 0.5), 255)


def mud(x, y):
    n = random.uniform(-25, 25)
    return (clamp(95 + n), clamp(68 + n * 0.8), clamp(40 + n * 0.5), 255)


def sign(x, y):
    # A scrolling sign: yellow letters-like blocks on dark blue.
    on = (x // 6) % 3 != 2 and 8 <= y <= 23 and (x * 7 + y * 3) % 11 > 2
    return (250, 210, 40, 255) if on else (20, 30, 90, 255)


DIGITS = {  # 5 x 7, one string a row
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
}


def limit_sign(number):
    # A round speed-limit plate: red ring, white face, the limit in black.
    text = str(number)
    cell = 3
    width = len(text) * 5 * cell + (len(text) - 1) * cell
    left, top = 32 - width // 2, 32 - 7 * cell // 2

    def pixel(x, y):
        d = math.hypot(x - 31.5, y - 31.5)
        if d > 31:
            return (0, 0, 0, 0)
        if d > 24:
            return (200, 20, 20, 255)
        gx, gy = x - left, y - top
        if 0 <= gx < width and 0 <= gy < 7 * cell:
            i, col = divmod(gx, 6 * cell)
            if i < len(text) and col < 5 * cell and DIGITS[text[i]][gy // cell][col // cell] == "1":
                return (15, 15, 15, 255)
        return (250, 250, 250, 255)
    return pixel


def wav(path, seconds, sample, rate=22050):
    frames = bytearray()
    for i in range(int(seconds * rate)):
        v = max(-1.0, min(1.0, sample(i / rate)))
        frames += struct.pack("<h", int(v * 32000))
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def square(f, t):
    return 1.0 if math.sin(2 * math.pi * f * t) >= 0 else -1.0


def main():
    t = HERE / "textures"
    png(t / "xadrez.png", 64, 64, checker)
    png(t / "grama.png", 64, 64, noisy((70, 130, 50), 18))
    png(t / "asfalto.png", 64, 64, road)
    png(t / "ceu.png", 512, 256, sky(512, 256))
    png(t / "pneu.png", 32, 32, tyre)
    png(t / "lama.png", 32, 32, mud)
    png(t / "letreiro.png", 96, 32, sign)
    png(t / "placa50.png", 64, 64, limit_sign(50))
    png(t / "placa60.png", 64, 64, limit_sign(60))
    # placa.jpg (a JPEG, for the decoder) was written once with stb_image_write: 32 x 16, a white band on green.
    s = HERE / "sounds"
    wav(s / "clique.wav", 0.06, lambda x: math.sin(2 * math.pi * 1800 * x) * math.exp(-x * 70) * 0.8)
    wav(s / "buzina.wav", 0.6, lambda x: 0.25 * (square(340, x) + square(427, x)) * min(1, (0.6 - x) * 20))
    wav(s / "motor.wav", 1.0, lambda x: 0.35 * math.sin(2 * math.pi * 55 * x) * (0.7 + 0.3 * math.sin(2 * math.pi * 8 * x))
        + 0.1 * square(110, x))


if __name__ == "__main__":
    main()
