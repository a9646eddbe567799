#!/usr/bin/python3
"""Draws Luvek's generated pictures into resources/generated/.

Run from the repository root (or anywhere; paths are relative to this file):

    /usr/bin/python3 resources/make_pictures.py

Needs Pillow (Debian: python3-pil) and the DejaVu fonts
(Debian: fonts-dejavu-core, fonts-dejavu-extra).

Output is deterministic: nothing time- or host-dependent goes into the files,
PNGs carry no text/colour/physical-size chunks (but for the splash's one text
chunk, below), and the icon container is written by hand so its layout never
depends on the Pillow version's ICO writer.

The splash shows the program's version, read from project(Luvek VERSION ...) in
CMakeLists.txt, and keeps it in an iTXt chunk (keyword "Luvek version"): a native
test fails when that differs from CMake's, so a changed version cannot ship with
the old splash. Run this script again after changing the version.
"""

import io
import os
import re
import struct
import sys
import zlib

from PIL import Image, ImageDraw, ImageFilter, ImageFont, PngImagePlugin

HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DIR = os.path.join(HERE, "generated")
CMAKE_LISTS = os.path.join(os.path.dirname(HERE), "CMakeLists.txt")
VERSION_KEYWORD = "Luvek version"
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
FONT_BOLD = os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf")
FONT_REGULAR = os.path.join(FONT_DIR, "DejaVuSans.ttf")

# Brand colours.
ORANGE = (232, 116, 30)
ORANGE_LIGHT = (246, 150, 58)
ORANGE_DARK = (196, 86, 16)
INK_DARK = (28, 24, 22)

# The overlay theme is drawn at this many times its final size and then
# reduced, which gives smoother edges than the font rasteriser alone.
SUPERSAMPLE = 4

THEME_SIZE = 150
THEME_LINES = ("Sit up", "straight", "& breathe")
THEME_MAX_ALPHA = 235
THEME_OUTLINE_COLOUR = (24, 24, 24)
WHITE = (255, 255, 255)

# A second theme, installed by scripts/screenshots to show the theme list at work:
# one wide line in the brand colour.
SAMPLE_THEME_SIZE = (260, 64)
SAMPLE_THEME_LINES = ("Drink water",)

ICON_SIZES = (16, 24, 32, 48, 64, 256)
SPLASH_SIZE = (410, 250)
ABOUT_SIZE = (281, 128)


def font(path, size):
    return ImageFont.truetype(path, size)


def save_png(img, name, texts=()):
    """Saves without any metadata but the given (keyword, text) pairs, each an
    uncompressed iTXt chunk, so repeated runs give identical bytes."""
    path = os.path.join(OUT_DIR, name)
    img = img.copy()
    img.info.clear()
    info = PngImagePlugin.PngInfo()
    for keyword, text in texts:
        info.add_itxt(keyword, text)
    img.save(path, format="PNG", optimize=False, compress_level=9, pnginfo=info)
    return path


def program_version():
    """major.minor of the version in CMakeLists.txt, as the program shows it."""
    with open(CMAKE_LISTS, encoding="utf-8") as f:
        found = re.search(r"project\(\s*Luvek\s+VERSION\s+(\d+)\.(\d+)", f.read())
    if not found:
        fail("no project(Luvek VERSION ...) in " + CMAKE_LISTS)
    return "%s.%s" % found.groups()


def png_bytes(img):
    buf = io.BytesIO()
    img = img.copy()
    img.info.clear()
    img.save(buf, format="PNG", optimize=False, compress_level=9)
    return buf.getvalue()


def downsample(img, size):
    return img.resize(size, Image.BOX)


def vertical_gradient(size, top, bottom):
    w, h = size
    grad = Image.new("RGB", (1, h))
    for y in range(h):
        t = y / max(1, h - 1)
        grad.putpixel((0, y), tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
    return grad.resize((w, h), Image.NEAREST)


def diagonal_gradient(size, c0, c1):
    """Gradient from the top-left corner (c0) to the bottom-right (c1)."""
    w, h = size
    img = Image.new("RGB", size)
    px = img.load()
    span = (w - 1) + (h - 1)
    for y in range(h):
        for x in range(w):
            t = (x + y) / span
            # Ease the blend so the dark end dominates the lower right.
            t = t * t * (3 - 2 * t)
            px[x, y] = tuple(round(a + (b - a) * t) for a, b in zip(c0, c1))
    return img


# --------------------------------------------------------------------------
# Overlay theme
# --------------------------------------------------------------------------

def text_block_metrics(lines, fnt, stroke, spacing):
    """Returns per-line bounding boxes (outline included) and the line pitch."""
    boxes = []
    for line in lines:
        boxes.append(fnt.getbbox(line, stroke_width=stroke))
    # Lines are stacked on a fixed pitch taken from the font's own metrics so
    # that descender-free lines don't change the rhythm.
    ascent, descent = fnt.getmetrics()
    pitch = ascent + descent + spacing
    return boxes, pitch


def draw_theme(final=(THEME_SIZE, THEME_SIZE), lines=THEME_LINES, fill=WHITE):
    s = SUPERSAMPLE
    size_x, size_y = final[0] * s, final[1] * s
    margin = 7 * s
    outline = 3 * s
    spacing = 2 * s

    # Pick the largest bold size whose lines fit inside the margins.
    chosen = None
    for pt in range(60 * s, 8 * s, -1):
        fnt = font(FONT_BOLD, pt)
        boxes, pitch = text_block_metrics(lines, fnt, outline, spacing)
        width = max(b[2] - b[0] for b in boxes)
        top = boxes[0][1]
        bottom = (len(lines) - 1) * pitch + boxes[-1][3]
        height = bottom - top
        if width <= size_x - 2 * margin and height <= size_y - 2 * margin:
            chosen = (fnt, boxes, pitch, top, height)
            break
    if chosen is None:
        raise SystemExit("theme text does not fit")
    fnt, boxes, pitch, top, height = chosen

    # Two coverage masks: the letters grown by the outline, and the letters
    # themselves. The outer one becomes alpha, the inner one picks the fill.
    outer = Image.new("L", (size_x, size_y), 0)
    inner = Image.new("L", (size_x, size_y), 0)
    d_outer = ImageDraw.Draw(outer)
    d_inner = ImageDraw.Draw(inner)
    y0 = (size_y - height) // 2 - top
    for i, line in enumerate(lines):
        b = boxes[i]
        x = (size_x - (b[2] - b[0])) // 2 - b[0]
        y = y0 + i * pitch
        d_outer.text((x, y), line, font=fnt, fill=255, stroke_width=outline, stroke_fill=255)
        d_inner.text((x, y), line, font=fnt, fill=255)

    outer = downsample(outer, final)
    inner = downsample(inner, final)

    # Compose straight (non-premultiplied) RGBA.
    img = Image.new("RGBA", final, (0, 0, 0, 0))
    px = img.load()
    po = outer.load()
    pi = inner.load()
    for y in range(final[1]):
        for x in range(final[0]):
            a = po[x, y]
            if a == 0:
                px[x, y] = (0, 0, 0, 0)
                continue
            # Where the outer mask is only partly covered the pixel sits at the
            # outside edge of the outline; the white share is relative to it.
            w = min(pi[x, y], a) / a
            rgb = tuple(round(c + (f - c) * w) for c, f in zip(THEME_OUTLINE_COLOUR, fill))
            alpha = (a * THEME_MAX_ALPHA + 127) // 255
            if alpha == 0:
                px[x, y] = (0, 0, 0, 0)
            else:
                px[x, y] = rgb + (alpha,)
    return img


# --------------------------------------------------------------------------
# Program icon
# --------------------------------------------------------------------------

def draw_icon(n):
    """Rounded orange tile with a white bold 'L'.

    Small sizes are drawn on the pixel grid so the 'L' stays crisp; larger
    ones are drawn supersampled.
    """
    if n <= 24:
        return draw_icon_small(n)
    s = 8
    size = n * s
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))

    inset = round(size * 0.03)
    radius = round(size * 0.22)
    box = (inset, inset, size - 1 - inset, size - 1 - inset)

    # Tile: orange gradient clipped by a rounded-rectangle mask, with a thin
    # darker rim so it holds up on light task bars.
    mask = Image.new("L", (size, size), 0)
    ImageDraw.Draw(mask).rounded_rectangle(box, radius=radius, fill=255)
    tile = vertical_gradient((size, size), ORANGE_LIGHT, ORANGE_DARK).convert("RGBA")
    rim = Image.new("L", (size, size), 0)
    rim_w = max(s, round(size * 0.025))
    ImageDraw.Draw(rim).rounded_rectangle(box, radius=radius, outline=255, width=rim_w)
    tile.paste((170, 70, 10, 255), (0, 0), rim)
    img.paste(tile, (0, 0), mask)

    # The 'L' as two bars, proportioned like a bold slab. Edges are snapped
    # to whole output pixels so the letter stays sharp at 32-64 px.
    def snap(f):
        return round(n * f) * s

    stem_w = snap(0.19)
    left = snap(0.31)
    top = snap(0.20)
    bottom = snap(0.78)
    foot_right = snap(0.72)
    bars = ((left, top, left + stem_w - 1, bottom - 1),
            (left, bottom - stem_w, foot_right - 1, bottom - 1))

    if n >= 48:
        # Soft shadow below the letter, only where there is room for it.
        shadow = Image.new("L", (size, size), 0)
        sd = ImageDraw.Draw(shadow)
        off = round(size * 0.015)
        for x0, y0, x1, y1 in bars:
            sd.rectangle((x0 + off, y0 + off, x1 + off, y1 + off), fill=70)
        shadow = shadow.filter(ImageFilter.GaussianBlur(size * 0.012))
        img.paste((90, 36, 0, 255), (0, 0), Image.composite(
            shadow, Image.new("L", (size, size), 0), mask))
        img.putalpha(mask)

    d = ImageDraw.Draw(img)
    white = (255, 255, 255, 255)
    for bar in bars:
        d.rectangle(bar, fill=white)
    return downsample(img, (n, n))


def draw_icon_small(n):
    """Pixel-grid drawing for 16 and 24 pixel icons."""
    s = 8
    size = n * s
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    radius = round(n * 0.22) * s
    box = (0, 0, size - 1, size - 1)
    mask = Image.new("L", (size, size), 0)
    ImageDraw.Draw(mask).rounded_rectangle(box, radius=radius, fill=255)
    tile = vertical_gradient((size, size), ORANGE_LIGHT, ORANGE_DARK).convert("RGBA")
    img.paste(tile, (0, 0), mask)
    img = downsample(img, (n, n))

    d = ImageDraw.Draw(img)
    white = (255, 255, 255, 255)
    if n == 16:
        stem, left, top, bottom, right = 3, 5, 3, 13, 12
    else:
        stem, left, top, bottom, right = 4, 7, 5, 19, 17
    d.rectangle((left, top, left + stem - 1, bottom - 1), fill=white)
    d.rectangle((left, bottom - stem, right - 1, bottom - 1), fill=white)
    return img


def bmp_icon_entry(img):
    """32-bit BGRA DIB with an AND mask, as classic icon resources expect."""
    n = img.width
    header = struct.pack("<IiiHHIIiiII", 40, n, n * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    px = img.load()
    rows = []
    for y in range(n - 1, -1, -1):
        row = bytearray()
        for x in range(n):
            r, g, b, a = px[x, y]
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    mask_stride = ((n + 31) // 32) * 4
    mask_rows = []
    for y in range(n - 1, -1, -1):
        bits = bytearray(mask_stride)
        for x in range(n):
            if px[x, y][3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask_rows.append(bytes(bits))
    return header + b"".join(rows) + b"".join(mask_rows)


def write_ico(images, path):
    """Writes an ICO: BMP entries below 256 px, a PNG entry at 256 px."""
    blobs = []
    for img in images:
        if img.width >= 256:
            blobs.append(png_bytes(img))
        else:
            blobs.append(bmp_icon_entry(img))
    count = len(images)
    out = bytearray(struct.pack("<HHH", 0, 1, count))
    offset = 6 + 16 * count
    for img, blob in zip(images, blobs):
        dim = 0 if img.width >= 256 else img.width
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for blob in blobs:
        out += blob
    with open(path, "wb") as f:
        f.write(out)


# --------------------------------------------------------------------------
# Splash and About header
# --------------------------------------------------------------------------

def draw_centered(d, y, text, fnt, fill, width):
    b = fnt.getbbox(text)
    x = (width - (b[2] - b[0])) // 2 - b[0]
    d.text((x, y - b[1]), text, font=fnt, fill=fill)
    return b[3] - b[1]


# The splash's words in each language the program speaks: the tagline and "Version".
SPLASH_WORDS = {
    "": ("Reminders that float above your work", "Version"),
    "de": ("Erinnerungen, die über Ihrer Arbeit schweben", "Version"),
    "fr": ("Des rappels qui flottent au-dessus de votre travail", "Version"),
    "es": ("Recordatorios que flotan sobre su trabajo", "Versión"),
}


def draw_splash(version, language=""):
    tagline, version_word = SPLASH_WORDS[language]
    s = 2
    w, h = SPLASH_SIZE
    W, H = w * s, h * s
    img = diagonal_gradient((W, H), (240, 128, 40), (44, 30, 26)).convert("RGBA")

    # A soft light glow behind the title, for depth without hard shapes.
    glow = Image.new("L", (W, H), 0)
    ImageDraw.Draw(glow).ellipse((-60 * s, -90 * s, 300 * s, 150 * s), fill=60)
    glow = glow.filter(ImageFilter.GaussianBlur(40 * s))
    img.paste((255, 214, 170, 255), (0, 0), glow)
    d = ImageDraw.Draw(img)

    white = (255, 255, 255, 255)
    soft = (255, 240, 226, 255)

    # Mark and product name side by side, centred as one group.
    mark = draw_icon(256).resize((58 * s, 58 * s), Image.LANCZOS)
    name_font = font(FONT_BOLD, 64 * s)
    nb = name_font.getbbox("Luvek")
    name_w = nb[2] - nb[0]
    name_h = nb[3] - nb[1]
    gap = 16 * s
    group_w = mark.width + gap + name_w
    gx = (W - group_w) // 2
    name_top = 48 * s
    mark_y = name_top + (name_h - mark.height) // 2
    img.alpha_composite(mark, (gx, mark_y))
    d.text((gx + mark.width + gap - nb[0], name_top - nb[1]), "Luvek", font=name_font, fill=white)

    tag_font = font(FONT_REGULAR, 15 * s)
    draw_centered(d, name_top + name_h + 20 * s, tagline, tag_font, soft, W)

    # Thin rule between the title block and the credits.
    rule_y = 166 * s
    d.line((W // 2 - 60 * s, rule_y, W // 2 + 60 * s, rule_y), fill=(255, 255, 255, 110), width=s)

    maker_font = font(FONT_BOLD, 14 * s)
    ver_font = font(FONT_REGULAR, 12 * s)
    draw_centered(d, 180 * s, "Marlowind", maker_font, white, W)
    draw_centered(d, 202 * s, version_word + " " + version, ver_font, (255, 228, 205, 255), W)

    return downsample(img, (w, h)).convert("RGB")


def draw_about_header():
    s = 2
    w, h = ABOUT_SIZE
    W, H = w * s, h * s
    img = vertical_gradient((W, H), (238, 124, 38), (220, 104, 22)).convert("RGBA")

    # Gentle highlight on the left, where the mark and the name sit.
    glow = Image.new("L", (W, H), 0)
    ImageDraw.Draw(glow).ellipse((-80 * s, -60 * s, 160 * s, 190 * s), fill=55)
    glow = glow.filter(ImageFilter.GaussianBlur(30 * s))
    img.paste((255, 190, 120, 255), (0, 0), glow)
    d = ImageDraw.Draw(img)

    white = (255, 255, 255, 255)
    left = 22 * s
    mark = draw_icon(256).resize((44 * s, 44 * s), Image.LANCZOS)

    name_font = font(FONT_BOLD, 44 * s)
    nb = name_font.getbbox("Luvek")
    name_h = nb[3] - nb[1]
    maker_font = font(FONT_REGULAR, 16 * s)
    mb = maker_font.getbbox("Marlowind")
    maker_h = mb[3] - mb[1]
    gap = 12 * s
    block_h = name_h + gap + maker_h
    top = (H - block_h) // 2

    # White framing ring around the tile keeps it apart from the orange ground.
    ring = 3 * s
    mx = left
    my = top + (name_h - mark.height) // 2
    d.rounded_rectangle((mx - ring, my - ring, mx + mark.width + ring - 1, my + mark.height + ring - 1),
                        radius=13 * s, fill=(255, 255, 255, 235))
    img.alpha_composite(mark, (mx, my))
    d = ImageDraw.Draw(img)

    text_x = left + mark.width + 16 * s
    d.text((text_x - nb[0], top - nb[1]), "Luvek", font=name_font, fill=white)
    d.text((text_x - mb[0] + 2 * s, top + name_h + gap - mb[1]), "Marlowind", font=maker_font,
           fill=(255, 240, 226, 255))

    return downsample(img, (w, h)).convert("RGB")


# --------------------------------------------------------------------------
# Self-checks
# --------------------------------------------------------------------------

def fail(msg):
    print("make_pictures: check failed: " + msg, file=sys.stderr)
    sys.exit(1)


def read_ihdr(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        fail(path + " is not a PNG")
    width, height = struct.unpack(">II", data[16:24])
    return width, height, data[24], data[25], data[28], data


def png_chunk_types(data):
    types = []
    pos = 8
    while pos < len(data):
        length = struct.unpack(">I", data[pos:pos + 4])[0]
        ctype = data[pos + 4:pos + 8].decode("latin-1")
        crc = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]
        if zlib.crc32(data[pos + 4:pos + 8 + length]) != crc:
            fail("bad CRC in chunk " + ctype)
        types.append(ctype)
        pos += 12 + length
    return types


def verify(paths):
    theme = paths["theme"]
    w, h, depth, ctype, interlace, data = read_ihdr(theme)
    if (w, h) != (THEME_SIZE, THEME_SIZE):
        fail("theme is %dx%d" % (w, h))
    if depth != 8 or ctype != 6 or interlace != 0:
        fail("theme IHDR depth=%d colour=%d interlace=%d" % (depth, ctype, interlace))
    extra = set(png_chunk_types(data)) - {"IHDR", "IDAT", "IEND"}
    if extra:
        fail("theme has extra chunks: " + ", ".join(sorted(extra)))
    img = Image.open(theme)
    img.load()
    if img.mode != "RGBA":
        fail("theme mode is " + img.mode)
    alphas = img.getchannel("A")
    lo, hi = alphas.getextrema()
    if hi >= 255:
        fail("theme has fully opaque pixels")
    if hi == 0:
        fail("theme is entirely transparent")
    for r, g, b, a in img.getdata():
        if a == 0 and (r, g, b) != (0, 0, 0):
            fail("transparent theme pixel with non-black colour")
    # The lettering must not touch the border.
    bbox = alphas.getbbox()
    if bbox[0] < 2 or bbox[1] < 2 or bbox[2] > THEME_SIZE - 2 or bbox[3] > THEME_SIZE - 2:
        fail("theme lettering touches the edge: %r" % (bbox,))

    splashes = [(k, SPLASH_SIZE) for k in paths if k.startswith("splash")]
    for key, size in splashes + [("about", ABOUT_SIZE)]:
        w, h, _, _, _, data = read_ihdr(paths[key])
        if (w, h) != size:
            fail("%s is %dx%d, expected %dx%d" % (key, w, h, size[0], size[1]))
        png_chunk_types(data)

    with open(paths["icon"], "rb") as f:
        ico = f.read()
    reserved, kind, count = struct.unpack("<HHH", ico[:6])
    if reserved != 0 or kind != 1 or count != len(ICON_SIZES):
        fail("icon header is wrong")
    found = []
    for i in range(count):
        bw, bh, _, _, planes, bpp, length, offset = struct.unpack(
            "<BBBBHHII", ico[6 + 16 * i:22 + 16 * i])
        if offset + length > len(ico):
            fail("icon entry %d runs past the end" % i)
        found.append(bw or 256)
    if sorted(found) != sorted(ICON_SIZES):
        fail("icon sizes are %r" % (found,))
    with Image.open(paths["icon"]) as ic:
        got = sorted(sz[0] for sz in ic.info.get("sizes", ()))
        if got != sorted(ICON_SIZES):
            fail("Pillow reads icon sizes %r" % (got,))


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    paths = {}

    paths["theme"] = save_png(draw_theme(), "theme_default.png")
    paths["sample"] = save_png(
        draw_theme(SAMPLE_THEME_SIZE, SAMPLE_THEME_LINES, ORANGE_LIGHT), "Drink water.lvkt")

    icons = [draw_icon(n) for n in ICON_SIZES]
    paths["icon"] = os.path.join(OUT_DIR, "luvek.ico")
    write_ico(icons, paths["icon"])

    version = program_version()
    paths["splash"] = save_png(draw_splash(version), "splash.png", [(VERSION_KEYWORD, version)])
    for language in ("de", "fr", "es"):
        key = "splash_" + language
        paths[key] = save_png(draw_splash(version, language), key + ".png", [(VERSION_KEYWORD, version)])
    paths["about"] = save_png(draw_about_header(), "about_header.png")

    verify(paths)
    for key in (k for k in paths if k.startswith("splash")):
        with Image.open(paths[key]) as splash:
            if splash.text.get(VERSION_KEYWORD) != version:
                fail("the %s does not record version %s" % (key, version))
    for key in paths:
        print("wrote " + os.path.relpath(paths[key], os.path.dirname(HERE)))


if __name__ == "__main__":
    main()
