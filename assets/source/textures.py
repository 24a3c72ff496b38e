# Procedural pictures shared by the props, the lots, the buildings and the rooms: asphalt with
# wear and oil spots, concrete, grass, brick, painted-line and arrow decals, the parking sign
# and a few small ones. All tile; all seeded, so a rebuild writes the same pixels.
import numpy as np
import common as C

_cache = {}


def _once(name, fn):
    """The picture `name`, made once per run (its pixels kept across scene resets)."""
    import bpy
    if name in bpy.data.images:
        return bpy.data.images[name]
    if name not in _cache:
        _cache[name] = fn()
    return C.image(name, _cache[name], jpeg=name not in PNG)


# Pictures with an alpha channel or hard edges stay PNG; the rest are JPEG.
PNG = {"LineDecal", "ArrowDecal", "ParkingSign"}


def asphalt():
    def make():
        s = 1024
        base = C.value_noise(s, 8, 1, 6)
        grit = C.rng(2).rand(s, s)
        v = 0.2 + 0.1 * base + 0.07 * (grit - 0.5)
        # Worn lanes: a lighter band where tyres polish the surface.
        wear = C.value_noise(s, 3, 3, 3)
        v += 0.05 * np.clip(wear - 0.5, 0, 1)
        # Oil spots: dark soft blobs.
        r = C.rng(4)
        yy, xx = np.mgrid[0:s, 0:s]
        for _ in range(7):
            cx, cy, rad = r.randint(0, s), r.randint(0, s), r.randint(20, 60)
            dx = np.minimum(abs(xx - cx), s - abs(xx - cx))
            dy = np.minimum(abs(yy - cy), s - abs(yy - cy))
            d = np.sqrt(dx * dx + (dy * 1.3) ** 2) / rad
            v -= 0.12 * np.exp(-d * d * 2) * (0.6 + 0.4 * C.value_noise(s, 16, 5 + _, 2))
        # Cracks: thin dark lines along noise ridges.
        ridge = abs(C.value_noise(s, 5, 9, 4) - 0.5)
        v -= 0.035 * (ridge < 0.003)
        v = np.clip(v, 0, 1)
        return C.rgba(np.stack([v, v * 1.0, v * 1.04], -1))
    return _once("Asphalt", make)


def asphalt_normal():
    def make():
        h = C.value_noise(512, 32, 21, 3) + 0.3 * C.rng(22).rand(512, 512)
        return C.normal_from_height(h, 1.5)
    return _once("AsphaltNormal", make)


def concrete():
    def make():
        s = 512
        n = C.value_noise(s, 6, 31, 6)
        pores = C.rng(32).rand(s, s) < 0.01
        v = 0.55 + 0.18 * (n - 0.5) - 0.15 * pores
        # Formwork joints every quarter.
        v[:, (np.arange(s) % 256) < 2] *= 0.75
        v[(np.arange(s) % 128) < 2, :] *= 0.85
        return C.rgba(np.stack([v, v * 0.99, v * 0.95], -1))
    return _once("Concrete", make)


def grass():
    def make():
        s = 512
        n = C.value_noise(s, 8, 41, 6)
        blades = C.rng(42).rand(s, s)
        g = 0.22 + 0.15 * n + 0.08 * blades
        return C.rgba(np.stack([g * 0.45, g, g * 0.28], -1))
    return _once("Grass", make)


def brick(tint=(0.55, 0.24, 0.16), name="Brick"):
    def make():
        s = 512
        rows, cols = 16, 8
        yy, xx = np.mgrid[0:s, 0:s]
        row = yy * rows // s
        shift = (row % 2) * (s // cols // 2)
        col = ((xx + shift) * cols // s)
        bx = ((xx + shift) % (s // cols))
        by = yy % (s // rows)
        mortar = (bx < 3) | (by < 3)
        r = C.rng(51)
        per = r.rand(rows, cols + 1)
        shade = 0.8 + 0.35 * per[row, col % (cols + 1)]
        n = C.value_noise(s, 16, 52, 3)
        col3 = np.stack([tint[0] * shade * (0.85 + 0.3 * n), tint[1] * shade * (0.85 + 0.3 * n), tint[2] * shade * (0.85 + 0.3 * n)], -1)
        m = 0.62 + 0.1 * n
        col3[mortar] = np.stack([m, m * 0.97, m * 0.92], -1)[mortar]
        return C.rgba(col3)
    return _once(name, make)


def facade(name="FlatFacade", wall=None, seed=151):
    """One 3 m x 3 m bay of a facade: the wall picture with a framed window in its middle (sky
    in the glass, a sill under it), so a building's walls need no window geometry."""
    def make():
        import bpy
        s = 512
        if wall is None:
            base = np.array(brick().pixels[:]).reshape(512, 512, 4)[..., :3]
        else:
            base = np.ones((s, s, 3)) * np.array(wall) * (0.92 + 0.1 * C.value_noise(s, 8, seed, 4))[..., None]
        img = base.copy()
        yy, xx = np.mgrid[0:s, 0:s] / s
        x0, x1, y0, y1 = 0.28, 0.72, 0.3, 0.82
        frame = (xx > x0 - 0.03) & (xx < x1 + 0.03) & (yy > y0 - 0.03) & (yy < y1 + 0.03)
        glass = (xx > x0) & (xx < x1) & (yy > y0) & (yy < y1)
        mull = glass & ((abs(xx - 0.5) < 0.008) | (abs(yy - 0.62) < 0.008))
        sill = (xx > x0 - 0.05) & (xx < x1 + 0.05) & (yy > y0 - 0.07) & (yy < y0 - 0.03)
        sky = 0.25 + 0.45 * (yy - y0) / (y1 - y0)
        img[frame] = 0.88
        g = np.stack([sky * 0.5, sky * 0.62, sky * 0.78], -1)
        img[glass] = g[glass]
        # A curtain drawn on one side.
        curtain = glass & (xx < 0.36)
        img[curtain] = np.array([0.78, 0.72, 0.6])
        img[mull] = 0.88
        img[sill] = 0.8
        return C.rgba(img)
    return _once(name, make)


def line_decal():
    """A painted line: white with worn, speckled edges, in the alpha."""
    def make():
        w, h = 64, 512
        n = C.value_noise(512, 16, 61, 4)[:h, :w]
        a = np.clip(0.85 + 0.5 * (n - 0.5) - 0.25 * (C.rng(62).rand(h, w) < 0.05), 0, 1)
        a[:, :3] *= 0.5
        a[:, -3:] *= 0.5
        return C.rgba(np.ones((h, w)) * 0.95, a)
    return _once("LineDecal", make)


def arrow_decal():
    def make():
        s = 256
        yy, xx = np.mgrid[0:s, 0:s] / s
        shaft = (abs(xx - 0.5) < 0.09) & (yy < 0.62) & (yy > 0.05)
        head = (yy >= 0.58) & (yy < 0.95) & (abs(xx - 0.5) < (0.95 - yy) * 0.95)
        a = (shaft | head).astype(float)
        n = C.value_noise(s, 16, 71, 4)
        a *= np.clip(0.8 + 0.6 * (n - 0.5), 0, 1)
        return C.rgba(np.ones((s, s)) * 0.95, a)
    return _once("ArrowDecal", make)


def parking_sign():
    def make():
        s = 256
        yy, xx = np.mgrid[0:s, 0:s] / s
        img = np.stack([np.full((s, s), 0.05), np.full((s, s), 0.25), np.full((s, s), 0.75)], -1)
        border = (xx < 0.05) | (xx > 0.95) | (yy < 0.05) | (yy > 0.95)
        stem = (xx > 0.3) & (xx < 0.44) & (yy > 0.15) & (yy < 0.85)
        bowl_c = ((xx - 0.47) ** 2 / 0.05 + (yy - 0.64) ** 2 / 0.035)
        bowl = (bowl_c < 1.0) & (bowl_c > 0.35) & (xx > 0.38)
        bowl |= (xx > 0.38) & (xx < 0.48) & ((abs(yy - 0.82) < 0.03) | (abs(yy - 0.46) < 0.03))
        white = border | stem | bowl
        img[white] = 0.95
        return C.rgba(img)
    return _once("ParkingSign", make)


def leaves(name="Leaves", tint=(0.12, 0.3, 0.07), seed=81):
    def make():
        s = 256
        n = C.value_noise(s, 16, seed, 5)
        spots = C.rng(seed + 1).rand(s, s)
        v = 0.6 + 0.5 * n + 0.2 * (spots - 0.5)
        return C.rgba(np.stack([tint[0] * v, tint[1] * v, tint[2] * v], -1))
    return _once(name, make)


def bark():
    def make():
        s = 128
        n = C.value_noise(s, 4, 91, 4)
        stripes = C.value_noise(s, 32, 92, 2)
        v = 0.25 + 0.15 * n + 0.12 * (stripes - 0.5)
        return C.rgba(np.stack([v * 1.0, v * 0.75, v * 0.55], -1))
    return _once("Bark", make)


def epoxy(name="GarageFloor", base=(0.32, 0.34, 0.37), seed=101):
    def make():
        s = 512
        n = C.value_noise(s, 6, seed, 5)
        fleck = C.rng(seed + 1).rand(s, s)
        v = 0.9 + 0.15 * (n - 0.5) + 0.1 * (fleck > 0.985) - 0.06 * (fleck < 0.01)
        return C.rgba(np.stack([base[0] * v, base[1] * v, base[2] * v], -1))
    return _once(name, make)


def tiles(name="ShopTiles", a=(0.85, 0.85, 0.86), b=(0.7, 0.71, 0.73), seed=111):
    def make():
        s = 512
        yy, xx = np.mgrid[0:s, 0:s]
        chk = ((xx // 128) + (yy // 128)) % 2
        grout = ((xx % 128) < 2) | ((yy % 128) < 2)
        n = C.value_noise(s, 8, seed, 3)
        col = np.where(chk[..., None] == 0, np.array(a), np.array(b)) * (0.95 + 0.1 * n[..., None])
        col[grout] = 0.4
        return C.rgba(col)
    return _once(name, make)


def pegboard():
    def make():
        s = 256
        yy, xx = np.mgrid[0:s, 0:s]
        hole = (((xx % 16) - 8) ** 2 + ((yy % 16) - 8) ** 2) < 5
        v = np.where(hole, 0.08, 0.72)
        n = C.value_noise(s, 8, 121, 3)
        return C.rgba(np.stack([v * (0.9 + 0.1 * n), v * 0.85 * (0.9 + 0.1 * n), v * 0.7], -1))
    return _once("Pegboard", make)


def windows(name="Windows", seed=131, warm=0.3):
    """Building windows: a grid of panes, some lit, some with blinds, for a facade's glass."""
    def make():
        s = 256
        yy, xx = np.mgrid[0:s, 0:s]
        cell = 64
        cx, cy = xx // cell, yy // cell
        r = C.rng(seed).rand(4, 4)
        lit = r[cy % 4, cx % 4]
        frame = ((xx % cell) < 5) | ((yy % cell) < 5) | (abs((xx % cell) - cell // 2) < 2)
        sky = 0.25 + 0.35 * (yy % cell) / cell
        col = np.stack([sky * 0.55, sky * 0.65, sky * 0.8], -1)
        blind = (lit > 0.7)[..., None] & ((yy % 8) < 4)[..., None]
        col = np.where(blind, np.array([0.75, 0.7, 0.6]), col)
        col = np.where((lit < 0.15)[..., None], np.array([0.9, 0.8, 0.5]) * (0.7 + warm), col)
        col[frame] = 0.85
        return C.rgba(col)
    return _once(name, make)
