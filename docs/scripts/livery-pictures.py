# The pictures folder of docs/scripts/livery-shots.lintas, written under the working folder:
#   cd /tmp/lv && python3 docs/scripts/livery-pictures.py   (makes home/Pictures)
import os
os.makedirs("home/Pictures/Liburan", exist_ok=True)
import zlib, struct, math
def png(path, w, h, fn):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            raw.extend(fn(x / w, y / h))
    def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b"")
    open(path, "wb").write(data)
def clamp(v): return max(0, min(255, int(v)))
# a sunset over the sea: sky gradient, a sun, waves
def sunset(u, v):
    if v < 0.55:
        t = v / 0.55
        r, g, b = 255 - 40 * t, 120 + 60 * t, 60 + 60 * t
        d = math.hypot(u - 0.65, (v - 0.42) * 0.5)
        if d < 0.09: r, g, b = 255, 230, 120
    else:
        t = (v - 0.55) / 0.45
        wave = 0.5 + 0.5 * math.sin(u * 60 + v * 90)
        r, g, b = 30 + 40 * wave * (1 - t), 70 + 50 * wave, 140 + 60 * (1 - t)
    return bytes((clamp(r), clamp(g), clamp(b)))
# batik-like: repeating diamonds and dots
def batik(u, v):
    x, y = (u * 16) % 1 - 0.5, (v * 8) % 1 - 0.5
    d = abs(x) + abs(y)
    if d < 0.22: return bytes((240, 200, 60))
    if d < 0.3: return bytes((120, 40, 20))
    if math.hypot(x, y) > 0.45: return bytes((240, 200, 60))
    return bytes((150, 50, 30))
def flag(u, v):
    return bytes((220, 30, 40)) if v < 0.5 else bytes((245, 245, 245))
def stripes(u, v):
    k = int((u + v * 0.6) * 12) % 3
    return [bytes((20, 140, 200)), bytes((250, 250, 250)), bytes((30, 180, 90))][k]
png("home/Pictures/pantai-senja.png", 1024, 512, sunset)
png("home/Pictures/batik-parang.png", 512, 256, batik)
png("home/Pictures/merah-putih.png", 300, 200, flag)
png("home/Pictures/Liburan/garis.png", 400, 200, stripes)
open("home/Pictures/catatan.txt", "w").write("bukan gambar\n")
open("home/Pictures/rusak.png", "wb").write(b"bukan png\n")
