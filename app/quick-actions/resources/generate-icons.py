#!/usr/bin/env python3
"""Writes the keypad and quick-action icons: one SVG per icon and stroke weight.

Every icon is a 44 x 44 point template (black on transparent; the app tints it). The suffixes
"_light", none, "_medium" and "_bold" carry the four stroke weights of the font modes 0 to 3.
clearBck has one weight only. Run it after changing a drawing; the SVGs are committed.
"""
import math
import pathlib

OUT = pathlib.Path(__file__).resolve().parent / "KeypadIcons.bundle"
WEIGHTS = {"_light": 1.3, "": 1.9, "_medium": 2.5, "_bold": 3.2}


def f(x):
    return f"{x:.2f}".rstrip("0").rstrip(".")


def poly(points, close=True):
    d = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in points)
    return d + (" Z" if close else "")


def stroke(d):
    return ("path", d)


def fill(d):
    return ("fill", d)


def circle(cx, cy, r):
    return f"M{f(cx - r)} {f(cy)} A{f(r)} {f(r)} 0 1 0 {f(cx + r)} {f(cy)} A{f(r)} {f(r)} 0 1 0 {f(cx - r)} {f(cy)} Z"


def arc(cx, cy, r, a0, a1):
    """An arc from angle a0 to a1 (degrees, clockwise on screen)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return f"M{f(x0)} {f(y0)} A{f(r)} {f(r)} 0 {large} 1 {f(x1)} {f(y1)}"


def rrect(x, y, w, h, r):
    return (f"M{f(x + r)} {f(y)} H{f(x + w - r)} A{f(r)} {f(r)} 0 0 1 {f(x + w)} {f(y + r)} "
            f"V{f(y + h - r)} A{f(r)} {f(r)} 0 0 1 {f(x + w - r)} {f(y + h)} H{f(x + r)} "
            f"A{f(r)} {f(r)} 0 0 1 {f(x)} {f(y + h - r)} V{f(y + r)} A{f(r)} {f(r)} 0 0 1 {f(x + r)} {f(y)} Z")


def line(x0, y0, x1, y1):
    return f"M{f(x0)} {f(y0)} L{f(x1)} {f(y1)}"


def arrow_head(x, y, angle, size):
    """Two strokes of an open arrow head pointing along `angle` (degrees) with its tip at x, y."""
    a = math.radians(angle)
    left = (x - size * math.cos(a - 0.6), y - size * math.sin(a - 0.6))
    right = (x - size * math.cos(a + 0.6), y - size * math.sin(a + 0.6))
    return poly([left, (x, y), right], close=False)


def slash():
    return stroke(line(11, 11, 33, 33))


# Each icon: a function of the stroke width giving a list of parts.
def k_history(w):
    cx, cy, r = 22, 22, 11
    start = 200  # the open end, lower left, where the arrow turns back
    parts = [stroke(arc(cx, cy, r, start, start + 300))]
    tip_angle = math.radians(start)
    tx, ty = cx + r * math.cos(tip_angle), cy + r * math.sin(tip_angle)
    parts.append(stroke(arrow_head(tx, ty, start - 90 + 10, 4.2)))
    parts.append(stroke(poly([(22, 15.5), (22, 22), (26.5, 25)], close=False)))
    return parts


def k_settings(w):
    cx, cy = 22, 22
    teeth, outer, inner = 8, 12, 9.2
    pts = []
    for i in range(teeth):
        base = 360 / teeth * i
        for da, rad in ((-13, inner), (-8, outer), (8, outer), (13, inner)):
            a = math.radians(base + da)
            pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    return [stroke(poly(pts)), stroke(circle(cx, cy, 3.6))]


def k_action(w):
    bolt = [(24.5, 9.5), (14.5, 24), (21.5, 24), (19.5, 34.5), (29.5, 20), (22.5, 20)]
    return [stroke(poly(bolt))]


def k_bg(w):
    return [stroke(circle(22, 22, 14))]


def k_bg_off(w):
    return [stroke(circle(22, 22, 14)), stroke(line(12.1, 12.1, 31.9, 31.9))]


def k_bg_con(w):
    return [stroke(rrect(9, 8, 26, 28, 7)), stroke(line(14, 22, 30, 22))]


def k_equalto(w):
    return [stroke(line(13, 18, 31, 18)), stroke(line(13, 26, 31, 26))]


def ribbon(x, y, wdt, h, notch):
    return poly([(x, y), (x + wdt, y), (x + wdt, y + h), (x + wdt / 2, y + h - notch), (x, y + h)])


def k_bookmark(w):
    return [stroke(ribbon(15, 10, 14, 24, 6))]


def clearBck(w):
    body = [(17, 13), (33, 13), (33, 31), (17, 31), (10, 22)]
    return [stroke(poly(body)), stroke(line(21, 18, 28, 26)), stroke(line(28, 18, 21, 26))]


def k_more(w):
    r = 1.2 + w * 0.42
    return [fill(circle(x, 22, r)) for x in (13, 22, 31)]


def k_theme(w):
    half = f"M22 {f(22 - 12)} A12 12 0 0 1 22 {f(22 + 12)} Z"
    return [stroke(circle(22, 22, 12)), fill(half)]


def speaker():
    return poly([(11, 18.5), (15.5, 18.5), (21, 13), (21, 31), (15.5, 25.5), (11, 25.5)])


def k_sound(w):
    return [stroke(speaker()), stroke(arc(22, 22, 5.5, -45, 45)), stroke(arc(22, 22, 10, -50, 50))]


def k_sound_off(w):
    return [stroke(speaker()), stroke(line(26, 18, 33, 26)), stroke(line(33, 18, 26, 26))]


def phone():
    return rrect(16, 10, 12, 24, 2.5)


def k_haptic(w):
    return [stroke(phone()), stroke(line(11, 17, 11, 27)), stroke(line(33, 17, 33, 27)),
            stroke(line(7.5, 19.5, 7.5, 24.5)), stroke(line(36.5, 19.5, 36.5, 24.5))]


def k_haptic_off(w):
    return [stroke(phone()), stroke(line(10, 10, 34, 34))]


def percent():
    return [stroke(line(12, 32, 26, 14)), stroke(circle(14, 17, 2.8)), stroke(circle(24, 29, 2.8))]


def k_tax_add(w):
    return percent() + [stroke(line(33, 10, 33, 18)), stroke(line(29, 14, 37, 14))]


def k_tax_sub(w):
    return percent() + [stroke(line(29, 14, 37, 14))]


def k_custom(w):
    pencil = [(27.5, 10.5), (33.5, 16.5), (18, 32), (11, 33), (12, 26)]
    return [stroke(poly(pencil)), stroke(line(24, 14, 30, 20)), stroke(line(24, 33, 34, 33))]


def k_share(w):
    box = poly([(17, 19), (13, 19), (13, 34), (31, 34), (31, 19), (27, 19)], close=False)
    return [stroke(box), stroke(line(22, 9.5, 22, 26)), stroke(arrow_head(22, 9.5, -90, 5))]


def k_cam(w):
    body = poly([(9, 16), (16, 16), (18.5, 12), (25.5, 12), (28, 16), (35, 16), (35, 32), (9, 32)])
    return [stroke(body), stroke(circle(22, 23.5, 5))]


def k_graph(w):
    return [stroke(poly([(10, 10), (10, 33), (34, 33)], close=False)),
            stroke(poly([(14, 27), (19.5, 20), (24, 24), (32, 13)], close=False))]


def k_fav(w):
    pts = []
    for i in range(10):
        a = math.radians(-90 + 36 * i)
        r = 13 if i % 2 == 0 else 5.6
        pts.append((22 + r * math.cos(a), 23 + r * math.sin(a)))
    return [stroke(poly(pts))]


def k_cur_list(w):
    parts = []
    for y in (14, 22, 30):
        parts.append(fill(circle(11.5, y, 0.8 + w * 0.4)))
        parts.append(stroke(line(18.5, y, 33, y)))
    return parts


def k_denom(w):
    return [stroke(rrect(8, 13, 28, 18, 3)), stroke(circle(22, 22, 4.2)),
            stroke(line(12.5, 17.5, 13, 17.5)), stroke(line(31, 26.5, 31.5, 26.5))]


def k_bookmark_list(w):
    return [stroke(rrect(11, 9, 22, 26, 3)), stroke(ribbon(24, 9, 5, 11, 2.5)),
            stroke(line(15, 24, 28, 24)), stroke(line(15, 29, 24, 29))]


def k_bookmark_more(w):
    return [stroke(ribbon(14, 9, 16, 26, 6)), stroke(line(22, 14, 22, 22)), stroke(line(18, 18, 26, 18))]


def k_add_bookmark(w):
    return [stroke(ribbon(9, 10, 11, 22, 4.5)), stroke(line(24, 14, 35, 14)), stroke(line(29.5, 14, 29.5, 30)),
            stroke(line(24, 34, 35, 34))]


ICONS = [k_history, k_settings, k_action, k_bg, k_equalto, k_bookmark, clearBck, k_more, k_theme, k_sound,
         k_sound_off, k_haptic, k_haptic_off, k_tax_sub, k_tax_add, k_custom, k_share, k_cam, k_graph, k_fav,
         k_cur_list, k_denom, k_bookmark_list, k_bookmark_more, k_add_bookmark, k_bg_con, k_bg_off]
SINGLE_WEIGHT = {"clearBck"}


def svg(parts, w):
    body = []
    for kind, d in parts:
        if kind == "fill":
            body.append(f'  <path d="{d}" fill="#000"/>')
        else:
            body.append(f'  <path d="{d}"/>')
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="44" height="44" viewBox="0 0 44 44">\n'
            f' <g fill="none" stroke="#000" stroke-width="{f(w)}" stroke-linecap="round" stroke-linejoin="round">\n'
            + "\n".join(body) + "\n </g>\n</svg>\n")


def main():
    OUT.mkdir(exist_ok=True)
    for old in OUT.glob("*.svg"):
        old.unlink()
    for icon in ICONS:
        name = icon.__name__
        weights = {"": WEIGHTS[""]} if name in SINGLE_WEIGHT else WEIGHTS
        for suffix, w in weights.items():
            (OUT / f"{name}{suffix}.svg").write_text(svg(icon(w), w))


if __name__ == "__main__":
    main()
