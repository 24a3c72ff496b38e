# Shared helpers for the model scripts: a clean scene, glTF-ready materials, meshes from
# point lists, modifiers applied in place, procedural pictures, ambient-occlusion bakes and
# the export. Every script works in the game's frame (x right, y up, z forward: a car's
# nose points to +z) and converts once here, so numbers match the templates.
import bpy, bmesh, math, os, sys
import numpy as np
from mathutils import Vector, Matrix

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MODELS = os.path.join(ROOT, "assets", "models")
# Pictures are written here before the export embeds them; one folder per Blender, since
# scripts/assets runs several at once and they share picture names.
TMP = os.path.join(os.environ.get("CARPARK_ASSET_TMP", "/tmp/carpark-assets"), str(os.getpid()))
os.makedirs(TMP, exist_ok=True)


def G(x, y, z):
    """Game coordinates to Blender's (z up, -y forward after the glTF export's turn)."""
    return Vector((x, -z, y))


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    sc = bpy.context.scene
    sc.unit_settings.system = "METRIC"
    sc.render.engine = "CYCLES"
    sc.cycles.device = "CPU"
    sc.cycles.samples = 16
    return sc


def args():
    """Arguments after '--' on the Blender command line."""
    a = sys.argv
    return a[a.index("--") + 1:] if "--" in a else []


# ---------------------------------------------------------------- materials
_images = {}


def image(name, pixels, jpeg=False):
    """A Blender image from an (h, w, 4) float array in 0..1 (row 0 at the bottom), saved under
    the temporary folder and read back, so the export embeds that file as it stands: PNG, or
    JPEG (quality 90) for opaque noisy surfaces, where it is a sixth of the size."""
    h, w = pixels.shape[:2]
    if name in bpy.data.images:
        bpy.data.images.remove(bpy.data.images[name])
    img = bpy.data.images.new(name, w, h, alpha=not jpeg)
    img.pixels.foreach_set(np.ascontiguousarray(pixels, dtype=np.float32).ravel())
    path = os.path.join(TMP, name + (".jpg" if jpeg else ".png"))
    img.filepath_raw = path
    img.file_format = "JPEG" if jpeg else "PNG"
    if jpeg:
        sc = bpy.context.scene
        sc.render.image_settings.quality = 90
    img.save()
    bpy.data.images.remove(img)
    img = bpy.data.images.load(path)
    img.name = name
    _images[name] = img
    return img


def _output_group():
    """The node group the glTF exporter reads the occlusion texture from."""
    g = bpy.data.node_groups.get("glTF Material Output")
    if g:
        return g
    g = bpy.data.node_groups.new("glTF Material Output", "ShaderNodeTree")
    g.inputs.new("NodeSocketFloat", "Occlusion")
    g.nodes.new("NodeGroupInput")
    return g


def material(name, color=(0.8, 0.8, 0.8), metallic=0.0, roughness=0.5, emission=None, strength=1.0,
             alpha=None, tex=None, normal=None, rough_tex=None, ao=None, clearcoat=0.0, double=False,
             uv_scale=None):
    """A Principled material the glTF exporter maps one to one. tex, normal, rough_tex and ao are
    Blender images; ao reads the second UV set ("AO")."""
    m = bpy.data.materials.get(name)
    if m:
        return m
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    nt = m.node_tree
    p = nt.nodes["Principled BSDF"]
    c = list(color) + [1.0] if len(color) == 3 else list(color)
    p.inputs["Base Color"].default_value = c
    p.inputs["Metallic"].default_value = metallic
    p.inputs["Roughness"].default_value = roughness
    p.inputs["Clearcoat"].default_value = clearcoat
    p.inputs["Clearcoat Roughness"].default_value = 0.05
    if emission is not None:
        p.inputs["Emission"].default_value = list(emission) + [1.0]
        p.inputs["Emission Strength"].default_value = strength
    if alpha is not None:
        p.inputs["Alpha"].default_value = alpha
        m.blend_method = "BLEND"
        m.shadow_method = "NONE"
    m.use_backface_culling = not double

    def tex_node(img, noncolor=False, uvmap=None):
        t = nt.nodes.new("ShaderNodeTexImage")
        t.image = img
        if noncolor:
            img.colorspace_settings.name = "Non-Color"
        if uvmap:
            u = nt.nodes.new("ShaderNodeUVMap")
            u.uv_map = uvmap
            nt.links.new(u.outputs["UV"], t.inputs["Vector"])
        elif uv_scale:
            u = nt.nodes.new("ShaderNodeTexCoord")
            mp = nt.nodes.new("ShaderNodeMapping")
            mp.inputs["Scale"].default_value = (uv_scale, uv_scale, 1)
            nt.links.new(u.outputs["UV"], mp.inputs["Vector"])
            nt.links.new(mp.outputs["Vector"], t.inputs["Vector"])
        return t

    if tex is not None:
        t = tex_node(tex)
        if len(color) >= 3 and tuple(color[:3]) != (1, 1, 1):
            mix = nt.nodes.new("ShaderNodeMixRGB")
            mix.blend_type = "MULTIPLY"
            mix.inputs["Fac"].default_value = 1.0
            nt.links.new(t.outputs["Color"], mix.inputs["Color1"])
            mix.inputs["Color2"].default_value = c
            nt.links.new(mix.outputs["Color"], p.inputs["Base Color"])
        else:
            nt.links.new(t.outputs["Color"], p.inputs["Base Color"])
    if rough_tex is not None:
        # glTF packs roughness in green and metalness in blue of one picture.
        t = tex_node(rough_tex, True)
        sep = nt.nodes.new("ShaderNodeSeparateColor")
        nt.links.new(t.outputs["Color"], sep.inputs["Color"])
        nt.links.new(sep.outputs["Green"], p.inputs["Roughness"])
        nt.links.new(sep.outputs["Blue"], p.inputs["Metallic"])
    if normal is not None:
        t = tex_node(normal, True)
        nm = nt.nodes.new("ShaderNodeNormalMap")
        nt.links.new(t.outputs["Color"], nm.inputs["Color"])
        nt.links.new(nm.outputs["Normal"], p.inputs["Normal"])
    if ao is not None:
        t = tex_node(ao, True, uvmap="AO")
        grp = nt.nodes.new("ShaderNodeGroup")
        grp.node_tree = _output_group()
        sep = nt.nodes.new("ShaderNodeSeparateColor")
        nt.links.new(t.outputs["Color"], sep.inputs["Color"])
        nt.links.new(sep.outputs["Red"], grp.inputs["Occlusion"])
    return m


# ---------------------------------------------------------------- objects
def link(obj, parent=None):
    bpy.context.scene.collection.objects.link(obj)
    if parent is not None:
        obj.parent = parent
    return obj


def empty(name, pos=(0, 0, 0), parent=None):
    """A named node (a mount point, a wheel centre) at a game position."""
    o = bpy.data.objects.new(name, None)
    o.empty_display_size = 0.1
    o.location = G(*pos)
    return link(o, parent)


def mesh_object(name, verts, faces, mats, face_mats=None, parent=None, smooth=True, game=True):
    """An object from vertices (game frame unless game=False) and faces; face_mats picks a slot per face."""
    me = bpy.data.meshes.new(name)
    vs = [G(*v) if game else Vector(v) for v in verts]
    me.from_pydata(vs, [], faces)
    for m in mats:
        me.materials.append(m)
    if face_mats:
        me.polygons.foreach_set("material_index", face_mats)
    me.polygons.foreach_set("use_smooth", [smooth] * len(me.polygons))
    me.update()
    o = bpy.data.objects.new(name, me)
    return link(o, parent)


def from_bmesh(name, bm, mats, parent=None, smooth=True):
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    for m in mats:
        me.materials.append(m)
    me.polygons.foreach_set("use_smooth", [smooth] * len(me.polygons))
    me.update()
    o = bpy.data.objects.new(name, me)
    return link(o, parent)


def box(name, size, pos, mat, bevel=0.0, segs=2, parent=None, rot=None, subdiv=0):
    """A box of game size (x, y, z) centred at a game position, with a bevel modifier."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    sx, sy, sz = size
    bmesh.ops.scale(bm, vec=Vector((sx, sz, sy)), verts=bm.verts)
    o = from_bmesh(name, bm, [mat], parent, smooth=bevel > 0 or subdiv > 0)
    o.location = G(*pos)
    if rot:
        o.rotation_euler = (math.radians(rot[0]), -math.radians(rot[2]), math.radians(rot[1]))
    if bevel > 0:
        b = o.modifiers.new("Bevel", "BEVEL")
        b.width = bevel
        b.segments = segs
        b.limit_method = "ANGLE"
        b.harden_normals = False
    if subdiv:
        s = o.modifiers.new("Subsurf", "SUBSURF")
        s.levels = subdiv
        s.render_levels = subdiv
    return o


def cylinder_x(name, radius, width, pos, mat, segs=24, parent=None, bevel=0.0):
    """A cylinder along the game's x axis (a wheel's axle) centred at pos."""
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, segments=segs, radius1=radius, radius2=radius, depth=width)
    bmesh.ops.rotate(bm, cent=(0, 0, 0), matrix=Matrix.Rotation(math.radians(90), 3, "Y"), verts=bm.verts)
    o = from_bmesh(name, bm, [mat], parent)
    o.location = G(*pos)
    if bevel:
        b = o.modifiers.new("Bevel", "BEVEL")
        b.width = bevel
        b.segments = 2
        b.limit_method = "ANGLE"
    return o


def lathe(name, profile, mat, segs=48, parent=None, axis="X", mats=None, prof_mats=None, flip=False):
    """A surface of revolution about the game's x axis: profile is a list of (x, radius); its
    faces look to the profile's left as it runs (flip for the other side)."""
    verts, faces, fm = [], [], []
    n = len(profile)
    for i in range(segs):
        a = 2 * math.pi * i / segs
        for (x, r) in profile:
            verts.append((x, r * math.cos(a), r * math.sin(a)))
    for i in range(segs):
        j = (i + 1) % segs
        for k in range(n - 1):
            f = (i * n + k, i * n + k + 1, j * n + k + 1, j * n + k)
            faces.append(f[::-1] if flip else f)
            fm.append(prof_mats[k] if prof_mats else 0)
    return mesh_object(name, verts, faces, mats or [mat], face_mats=fm, parent=parent)


def apply_all(o):
    """Bake an object's modifiers into its mesh (what the export would do), so booleans and
    later steps see the finished shape."""
    dg = bpy.context.evaluated_depsgraph_get()
    me = bpy.data.meshes.new_from_object(o.evaluated_get(dg))
    old = o.data
    o.modifiers.clear()
    o.data = me
    me.name = o.name
    if old.users == 0:
        bpy.data.meshes.remove(old)
    return o


def boolean(o, cutter, op="DIFFERENCE", keep=False):
    m = o.modifiers.new("Bool", "BOOLEAN")
    m.operation = op
    m.object = cutter
    m.solver = "EXACT"
    try:
        m.material_mode = "TRANSFER"
    except Exception:
        pass
    apply_all(o)
    if not keep:
        bpy.data.objects.remove(cutter)
    return o


def join(objs, name):
    """Join objects into the first (modifiers applied first)."""
    for o in objs:
        apply_all(o)
    base = objs[0]
    with bpy.context.temp_override(active_object=base, selected_editable_objects=objs, object=base):
        bpy.ops.object.join()
    base.name = name
    base.data.name = name
    return base


def smart_uv(o, name="UVMap", angle=66, margin=0.01):
    """A UV set by smart projection (used for the AO bake and for tiling pictures)."""
    me = o.data
    if name not in me.uv_layers:
        me.uv_layers.new(name=name)
    me.uv_layers.active = me.uv_layers[name]
    bpy.ops.object.select_all(action="DESELECT")
    bpy.context.view_layer.objects.active = o
    o.select_set(True)
    bpy.ops.object.mode_set(mode="EDIT")
    bpy.ops.mesh.select_all(action="SELECT")
    bpy.ops.uv.smart_project(angle_limit=math.radians(angle), island_margin=margin)
    bpy.ops.object.mode_set(mode="OBJECT")
    o.select_set(False)


def box_uv(o, scale=1.0):
    """World-space box projection into the first UV set, so tiled pictures keep their size."""
    me = o.data
    if not me.uv_layers:
        me.uv_layers.new(name="UVMap")
    uv = me.uv_layers[0].data
    mw = o.matrix_world
    for p in me.polygons:
        n = p.normal
        ax = max(range(3), key=lambda i: abs(n[i]))
        for li in p.loop_indices:
            v = mw @ me.vertices[me.loops[li].vertex_index].co
            if ax == 2:
                u, w = v.x, v.y
            elif ax == 0:
                u, w = v.y, v.z
            else:
                u, w = v.x, v.z
            uv[li].uv = (u * scale, w * scale)


def bake_ao(o, name, size=1024, samples=32, blockers=()):
    """Bake ambient occlusion of `o` (seeing the rest of the scene) into a picture on its first
    UV set, then hang that picture on each of its materials as the glTF occlusion map."""
    img = bpy.data.images.new(name, size, size, alpha=False)
    img.generated_color = (1, 1, 1, 1)
    sc = bpy.context.scene
    sc.cycles.samples = samples
    sc.render.threads_mode = "FIXED"
    sc.render.threads = 6
    sc.render.bake.margin = 6
    sc.cycles.use_denoising = False
    for m in o.data.materials:
        nt = m.node_tree
        n = nt.nodes.new("ShaderNodeTexImage")
        n.image = img
        n.name = "__bake"
        nt.nodes.active = n
    bpy.ops.object.select_all(action="DESELECT")
    o.select_set(True)
    bpy.context.view_layer.objects.active = o
    bpy.ops.object.bake(type="AO", use_clear=True, margin=6)
    o.select_set(False)
    for b in blockers:
        bpy.data.objects.remove(b)
    # Saved as an 8-bit grey PNG (a third of an RGB one) and read back, so the export embeds
    # that file as it stands.
    path = os.path.join(TMP, name + ".png")
    st = sc.render.image_settings
    st.file_format, st.color_mode, st.color_depth, st.compression = "PNG", "BW", "8", 100
    sc.view_settings.view_transform = "Standard"
    img.save_render(path, scene=sc)
    bpy.data.images.remove(img)
    img = bpy.data.images.load(path)
    img.colorspace_settings.name = "Non-Color"
    for m in o.data.materials:
        nt = m.node_tree
        t = nt.nodes["__bake"]
        t.image = img
        t.name = "Occlusion"
        img.colorspace_settings.name = "Non-Color"
        grp = nt.nodes.new("ShaderNodeGroup")
        grp.node_tree = _output_group()
        sep = nt.nodes.new("ShaderNodeSeparateColor")
        nt.links.new(t.outputs["Color"], sep.inputs["Color"])
        nt.links.new(sep.outputs["Red"], grp.inputs["Occlusion"])
    return img


# ---------------------------------------------------------------- pictures
def rng(seed):
    return np.random.RandomState(seed)


def value_noise(size, cells, seed, octaves=4):
    """Tileable fractal value noise in 0..1, shape (size, size)."""
    r = rng(seed)
    out = np.zeros((size, size))
    amp, tot = 1.0, 0.0
    for o in range(octaves):
        c = cells * (2 ** o)
        g = r.rand(c, c)
        xs = np.arange(size) * c / size
        i0 = np.floor(xs).astype(int) % c
        i1 = (i0 + 1) % c
        f = xs - np.floor(xs)
        f = f * f * (3 - 2 * f)
        a = g[i0][:, i0] * (1 - f)[None, :] + g[i0][:, i1] * f[None, :]
        b = g[i1][:, i0] * (1 - f)[None, :] + g[i1][:, i1] * f[None, :]
        out += amp * (a * (1 - f)[:, None] + b * f[:, None])
        tot += amp
        amp *= 0.5
    return out / tot


def rgba(gray_or_rgb, alpha=None):
    a = np.asarray(gray_or_rgb, dtype=np.float64)
    if a.ndim == 2:
        a = np.stack([a, a, a], -1)
    if alpha is None:
        alpha = np.ones(a.shape[:2])
    return np.concatenate([np.clip(a, 0, 1), np.clip(alpha, 0, 1)[..., None]], -1)


def normal_from_height(h, strength=2.0):
    """A tangent-space normal picture from a tileable height field."""
    dx = (np.roll(h, -1, 1) - np.roll(h, 1, 1)) * strength
    dy = (np.roll(h, -1, 0) - np.roll(h, 1, 0)) * strength
    n = np.stack([-dx, -dy, np.ones_like(h)], -1)
    n /= np.linalg.norm(n, axis=-1, keepdims=True)
    return rgba(n * 0.5 + 0.5)


# ---------------------------------------------------------------- output
def triangles(objs):
    dg = bpy.context.evaluated_depsgraph_get()
    t = 0
    for o in objs:
        if o.type == "MESH":
            me = o.evaluated_get(dg).to_mesh()
            me.calc_loop_triangles()
            t += len(me.loop_triangles)
            o.evaluated_get(dg).to_mesh_clear()
    return t


MIRROR = Matrix.Scale(-1, 4, (1, 0, 0))


def mirror_x(objs):
    """Mirror objects across the x = 0 plane, keeping every transform a rotation and every face
    facing out. The game's frame is left-handed and the loader mirrors a file's x, so the
    export mirrors once more and "L" parts arrive on the car's left."""
    for o in objs:
        o.matrix_basis = MIRROR @ o.matrix_basis @ MIRROR
        if o.type == "MESH":
            o.data.transform(MIRROR)
            o.data.flip_normals()
            o.data.update()


def export(path_rel, objs=None):
    """Write the scene (or objs and their children) under assets/models/: a .glb with its
    pictures inside, or a .gltf with its buffer beside it and its pictures in a textures/
    folder there, shared by every model of that folder."""
    path = os.path.join(MODELS, path_rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.object.select_all(action="DESELECT")
    sel = objs is not None
    if sel:
        todo = list(objs)
        while todo:
            o = todo.pop()
            o.select_set(True)
            todo.extend(o.children)
    every = list(bpy.context.selected_objects if sel else bpy.context.scene.objects)
    for o in every:
        if o.type == "MESH" and o.modifiers:
            apply_all(o)
    mirror_x(every)
    sep = path.endswith(".gltf")
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLTF_SEPARATE" if sep else "GLB",
                              export_texture_dir="textures" if sep else "", export_apply=True, use_selection=sel,
                              export_yup=True, export_texcoords=True, export_normals=True, export_tangents=False,
                              export_colors=False, export_cameras=False, export_lights=False,
                              export_extras=False, export_animations=False, export_image_format="AUTO")
    mirror_x(every)
    tris = triangles(every)
    size = os.path.getsize(path) + (os.path.getsize(path[:-5] + ".bin") if sep else 0)
    print(f"wrote {path_rel}: {tris} triangles, {size} bytes")
    return tris


def preview(path, cam_pos, target, size=(640, 400), samples=24, lens=40, sun=True, world=(0.55, 0.65, 0.8)):
    """A quick Cycles picture for looking at the model (not shipped)."""
    sc = bpy.context.scene
    sc.render.resolution_x, sc.render.resolution_y = size
    sc.render.resolution_percentage = 100
    sc.cycles.samples = samples
    sc.render.film_transparent = False
    sc.cycles.use_denoising = False
    if sc.world is None:
        sc.world = bpy.data.worlds.new("World")
    sc.world.use_nodes = True
    bg = sc.world.node_tree.nodes["Background"]
    bg.inputs["Color"].default_value = list(world) + [1]
    bg.inputs["Strength"].default_value = 1.0
    cam = bpy.data.cameras.new("PreviewCam")
    cam.lens = lens
    co = bpy.data.objects.new("PreviewCam", cam)
    link(co)
    co.location = G(*cam_pos)
    d = G(*target) - co.location
    co.rotation_euler = d.to_track_quat("-Z", "Y").to_euler()
    sc.camera = co
    objs = [co]
    if sun:
        l = bpy.data.lights.new("PreviewSun", "SUN")
        l.energy = 4
        lo = bpy.data.objects.new("PreviewSun", l)
        link(lo)
        lo.rotation_euler = (math.radians(50), math.radians(10), math.radians(30))
        objs.append(lo)
    if os.environ.get("CARPARK_PREVIEW_BACKFACES"):
        # Faces seen from behind glow magenta: the game culls them.
        for m in bpy.data.materials:
            nt = m.node_tree
            if not nt or "__bf" in nt.nodes:
                continue
            out = nt.nodes["Material Output"]
            src = out.inputs["Surface"].links[0].from_socket
            geo = nt.nodes.new("ShaderNodeNewGeometry")
            em = nt.nodes.new("ShaderNodeEmission")
            em.inputs["Color"].default_value = (1, 0, 1, 1)
            mix = nt.nodes.new("ShaderNodeMixShader")
            mix.name = "__bf"
            nt.links.new(geo.outputs["Backfacing"], mix.inputs["Fac"])
            nt.links.new(src, mix.inputs[1])
            nt.links.new(em.outputs["Emission"], mix.inputs[2])
            nt.links.new(mix.outputs["Shader"], out.inputs["Surface"])
    sc.render.filepath = path
    sc.render.image_settings.file_format = "PNG"
    bpy.ops.render.render(write_still=True)
    for o in objs:
        bpy.data.objects.remove(o)
