#!/usr/bin/python3
"""Encodes a Spine 4.1 skeleton JSON file as the 4.1 binary form, written from
the public description of both formats, so that tests can check that the
client's two readers give the same model.

  skel_encode.py [--essential] in.json out.skel

--essential leaves the nonessential data (colours, sizes, edges) out.
"""
import base64
import json
import struct
import sys

INHERIT = ["normal", "onlyTranslation", "noRotationOrReflection", "noScale", "noScaleOrReflection"]
BLEND = ["normal", "additive", "multiply", "screen"]
ATTACHMENT = ["region", "boundingbox", "mesh", "linkedmesh", "path", "point", "clipping"]
SEQUENCE_MODE = ["hold", "once", "loop", "pingpong", "onceReverse", "loopReverse", "pingpongReverse"]
SLOT_TIMELINE = {"attachment": 0, "rgba": 1, "rgb": 2, "rgba2": 3, "rgb2": 4, "alpha": 5}
BONE_TIMELINE = {"rotate": 0, "translate": 1, "translatex": 2, "translatey": 3, "scale": 4, "scalex": 5,
                 "scaley": 6, "shear": 7, "shearx": 8, "sheary": 9}


class Writer:
    def __init__(self):
        self.out = bytearray()
        self.strings = []

    def byte(self, v):
        self.out.append(v & 0xFF)

    def boolean(self, v):
        self.byte(1 if v else 0)

    def i32(self, v):
        self.out += struct.pack(">i", v)

    def f32(self, v):
        self.out += struct.pack(">f", v)

    def varint(self, v):
        v &= 0xFFFFFFFF
        while True:
            part = v & 0x7F
            v >>= 7
            if v:
                self.byte(part | 0x80)
            else:
                self.byte(part)
                return

    def zigzag(self, v):
        self.varint(((v << 1) ^ (v >> 31)) & 0xFFFFFFFF)

    def string(self, s):
        if s is None:
            self.varint(0)
            return
        data = s.encode("utf-8")
        self.varint(len(data) + 1)
        self.out += data

    def sref(self, s):
        if s is None:
            self.varint(0)
            return
        if s not in self.strings:
            self.strings.append(s)
        self.varint(self.strings.index(s) + 1)

    def color(self, text, default="ffffffff"):
        text = text or default
        if len(text) == 6:
            text += "ff"
        self.out += bytes.fromhex(text)

    def index_list(self, items):
        self.varint(len(items))
        for item in items:
            self.varint(item)


def names(items):
    return {item["name"]: i for i, item in enumerate(items)}


class Encoder:
    def __init__(self, skeleton, nonessential):
        self.s = skeleton
        self.ne = nonessential
        self.w = Writer()
        self.bones = names(skeleton.get("bones", []))
        self.slots = names(skeleton.get("slots", []))
        self.ik = names(skeleton.get("ik", []))
        self.transform = names(skeleton.get("transform", []))
        self.path = names(skeleton.get("path", []))
        self.skins = [skin["name"] for skin in skeleton.get("skins", [])]
        self.events = list(skeleton.get("events", {}).keys())
        self.meshes = {}
        for skin in skeleton.get("skins", []):
            for slot, entries in skin.get("attachments", {}).items():
                for key, a in entries.items():
                    self.meshes[(skin["name"], slot, key)] = a

    def vertices(self, values, count):
        w = self.w
        if len(values) == count * 2:
            w.boolean(False)
            for v in values:
                w.f32(v)
            return
        w.boolean(True)
        at = 0
        for _ in range(count):
            bones = int(values[at])
            at += 1
            w.varint(bones)
            for _ in range(bones):
                w.varint(int(values[at]))
                w.f32(values[at + 1])
                w.f32(values[at + 2])
                w.f32(values[at + 3])
                at += 4

    def sequence(self, a):
        seq = a.get("sequence")
        self.w.boolean(seq is not None)
        if seq is not None:
            for key, default in (("count", 0), ("start", 1), ("digits", 0), ("setup", 0)):
                self.w.varint(seq.get(key, default))

    def attachment(self, key, a):
        w = self.w
        name = a.get("name", key)
        kind = a.get("type", "region")
        w.sref(None if name == key else name)
        w.byte(ATTACHMENT.index(kind))
        path = a.get("path")
        if kind == "region":
            w.sref(path)
            for field, default in (("rotation", 0), ("x", 0), ("y", 0), ("scaleX", 1), ("scaleY", 1),
                                   ("width", 0), ("height", 0)):
                w.f32(a.get(field, default))
            w.color(a.get("color"))
            self.sequence(a)
        elif kind == "mesh":
            w.sref(path)
            w.color(a.get("color"))
            uvs = a["uvs"]
            count = len(uvs) // 2
            w.varint(count)
            for v in uvs:
                w.f32(v)
            w.varint(len(a["triangles"]))
            for t in a["triangles"]:
                w.out += struct.pack(">H", t)
            self.vertices(a["vertices"], count)
            w.varint(a.get("hull", 0))
            self.sequence(a)
            if self.ne:
                edges = a.get("edges", [])
                w.varint(len(edges))
                for e in edges:
                    w.out += struct.pack(">H", e)
                w.f32(a.get("width", 0))
                w.f32(a.get("height", 0))
        elif kind == "linkedmesh":
            w.sref(path)
            w.color(a.get("color"))
            w.sref(a.get("skin"))
            w.sref(a.get("parent"))
            w.boolean(a.get("timelines", True))
            self.sequence(a)
            if self.ne:
                w.f32(a.get("width", 0))
                w.f32(a.get("height", 0))
        elif kind in ("boundingbox", "clipping", "path"):
            if kind == "clipping":
                w.varint(self.slots[a["end"]] if "end" in a else 0)
            if kind == "path":
                w.boolean(a.get("closed", False))
                w.boolean(a.get("constantSpeed", True))
            count = a.get("vertexCount", 0)
            w.varint(count)
            self.vertices(a.get("vertices", []), count)
            if kind == "path":
                for length in a.get("lengths", []):
                    w.f32(length)
            if self.ne:
                w.color(a.get("color"), "60f000ff")
        elif kind == "point":
            w.f32(a.get("rotation", 0))
            w.f32(a.get("x", 0))
            w.f32(a.get("y", 0))
            if self.ne:
                w.color(a.get("color"))

    def skin_entries(self, attachments):
        w = self.w
        w.varint(len(attachments))
        for slot, entries in attachments.items():
            w.varint(self.slots[slot])
            w.varint(len(entries))
            for key, a in entries.items():
                w.sref(key)
                self.attachment(key, a)

    def curve(self, key, channels, bezier):
        c = key.get("curve")
        if c is None:
            self.w.byte(0)
        elif c == "stepped":
            self.w.byte(1)
        else:
            self.w.byte(2)
            for v in c[:channels * 4]:
                self.w.f32(v)
            bezier[0] += channels

    def bezier_count(self, keys, channels):
        return sum(channels for key in keys[:-1] if isinstance(key.get("curve"), list))

    def curve_frames(self, keys, channels, values):
        """Frames as time, values, then the previous key's curve; the last
        key's own curve is never written."""
        w = self.w
        for k, key in enumerate(keys):
            w.f32(key.get("time", 0))
            values(key)
            if k > 0:
                self.curve(keys[k - 1], channels, [0])

    def color_values(self, text, channels):
        if len(text) == 6:
            text += "ff"
        for b in bytes.fromhex(text)[:channels]:
            self.w.byte(b)

    def slot_timelines(self, slots):
        w = self.w
        w.varint(len(slots))
        for slot, timelines in slots.items():
            w.varint(self.slots[slot])
            w.varint(len(timelines))
            for name, keys in timelines.items():
                w.byte(SLOT_TIMELINE[name])
                w.varint(len(keys))
                if name == "attachment":
                    for key in keys:
                        w.f32(key.get("time", 0))
                        w.sref(key.get("name"))
                    continue
                channels = {"rgba": 4, "rgb": 3, "rgba2": 7, "rgb2": 6, "alpha": 1}[name]
                w.varint(self.bezier_count(keys, channels))

                def values(key, name=name):
                    if name == "rgba":
                        self.color_values(key["color"], 4)
                    elif name == "rgb":
                        self.color_values(key["color"], 3)
                    elif name == "alpha":
                        w.byte(round(key.get("value", 1) * 255))
                    elif name == "rgba2":
                        self.color_values(key["light"], 4)
                        self.color_values(key["dark"], 3)
                    else:
                        self.color_values(key["light"], 3)
                        self.color_values(key["dark"], 3)
                self.curve_frames(keys, channels, values)

    def bone_timelines(self, bones):
        w = self.w
        w.varint(len(bones))
        for bone, timelines in bones.items():
            w.varint(self.bones[bone])
            w.varint(len(timelines))
            for name, keys in timelines.items():
                w.byte(BONE_TIMELINE[name])
                w.varint(len(keys))
                two = name in ("translate", "scale", "shear")
                default = 1 if name.startswith("scale") else 0
                channels = 2 if two else 1
                w.varint(self.bezier_count(keys, channels))

                def values(key, two=two, default=default):
                    if two:
                        w.f32(key.get("x", default))
                        w.f32(key.get("y", default))
                    else:
                        w.f32(key.get("value", default))
                self.curve_frames(keys, channels, values)

    def ik_timelines(self, iks):
        w = self.w
        w.varint(len(iks))
        for name, keys in iks.items():
            w.varint(self.ik[name])
            w.varint(len(keys))
            w.varint(self.bezier_count(keys, 2))
            for k, key in enumerate(keys):
                w.f32(key.get("time", 0))
                w.f32(key.get("mix", 1))
                w.f32(key.get("softness", 0))
                if k > 0:
                    self.curve(keys[k - 1], 2, [0])
                w.byte(1 if key.get("bendPositive", True) else -1)
                w.boolean(key.get("compress", False))
                w.boolean(key.get("stretch", False))

    def transform_timelines(self, transforms):
        w = self.w
        w.varint(len(transforms))
        for name, keys in transforms.items():
            w.varint(self.transform[name])
            w.varint(len(keys))
            w.varint(self.bezier_count(keys, 6))

            def values(key):
                mix_x = key.get("mixX", 1)
                mix_scale_x = key.get("mixScaleX", 1)
                for v in (key.get("mixRotate", 1), mix_x, key.get("mixY", mix_x), mix_scale_x,
                          key.get("mixScaleY", mix_scale_x), key.get("mixShearY", 1)):
                    w.f32(v)
            self.curve_frames(keys, 6, values)

    def path_timelines(self, paths):
        w = self.w
        w.varint(len(paths))
        for name, timelines in paths.items():
            w.varint(self.path[name])
            w.varint(len(timelines))
            for kind, keys in timelines.items():
                code = ["position", "spacing", "mix"].index(kind)
                channels = 3 if code == 2 else 1
                w.byte(code)
                w.varint(len(keys))
                w.varint(self.bezier_count(keys, channels))

                def values(key, code=code):
                    if code != 2:
                        w.f32(key.get("value", 0))
                        return
                    mix_x = key.get("mixX", 1)
                    w.f32(key.get("mixRotate", 1))
                    w.f32(mix_x)
                    w.f32(key.get("mixY", mix_x))
                self.curve_frames(keys, channels, values)

    def deform(self, key):
        given = key.get("vertices")
        if not given:
            self.w.varint(0)
            return
        self.w.varint(len(given))
        self.w.varint(key.get("offset", 0))
        for v in given:
            self.w.f32(v)

    def attachment_timelines(self, skins):
        w = self.w
        w.varint(len(skins))
        for skin, slots in skins.items():
            w.varint(self.skins.index(skin))
            w.varint(len(slots))
            for slot, entries in slots.items():
                w.varint(self.slots[slot])
                count = sum(len(timelines) for timelines in entries.values())
                w.varint(count)
                for key, timelines in entries.items():
                    for kind, keys in timelines.items():
                        w.sref(key)
                        w.byte(0 if kind == "deform" else 1)
                        w.varint(len(keys))
                        if kind == "deform":
                            w.varint(self.bezier_count(keys, 1))
                            for k, frame in enumerate(keys):
                                w.f32(frame.get("time", 0))
                                if k > 0:
                                    self.curve(keys[k - 1], 1, [0])
                                self.deform(frame)
                            continue
                        delay = 0
                        for frame in keys:
                            delay = frame.get("delay", delay)
                            w.f32(frame.get("time", 0))
                            w.i32(SEQUENCE_MODE.index(frame.get("mode", "hold")) | (frame.get("index", 0) << 4))
                            w.f32(delay)

    def draw_order(self, keys):
        w = self.w
        w.varint(len(keys))
        for key in keys:
            w.f32(key.get("time", 0))
            offsets = key.get("offsets", [])
            w.varint(len(offsets))
            for change in offsets:
                w.varint(self.slots[change["slot"]])
                w.varint(change.get("offset", 0))

    def event_keys(self, keys):
        w = self.w
        setup = self.s.get("events", {})
        w.varint(len(keys))
        for key in keys:
            event = setup[key["name"]]
            w.f32(key.get("time", 0))
            w.varint(self.events.index(key["name"]))
            w.zigzag(key.get("int", event.get("int", 0)))
            w.f32(key.get("float", event.get("float", 0)))
            text = key.get("string")
            w.boolean(text is not None)
            if text is not None:
                w.string(text)
            if event.get("audio") is not None:
                w.f32(key.get("volume", event.get("volume", 1)))
                w.f32(key.get("balance", event.get("balance", 0)))

    def timeline_count(self, animation):
        count = 0
        for timelines in animation.get("slots", {}).values():
            count += len(timelines)
        for timelines in animation.get("bones", {}).values():
            count += len(timelines)
        count += len(animation.get("ik", {})) + len(animation.get("transform", {}))
        for timelines in animation.get("path", {}).values():
            count += len(timelines)
        for slots in animation.get("attachments", {}).values():
            for entries in slots.values():
                for timelines in entries.values():
                    count += len(timelines)
        count += 1 if animation.get("drawOrder") else 0
        count += 1 if animation.get("events") else 0
        return count

    def body(self):
        s, w = self.s, self.w
        for bone in s.get("bones", []):
            w.string(bone["name"])
            if "parent" in bone:
                w.varint(self.bones[bone["parent"]])
            for field, default in (("rotation", 0), ("x", 0), ("y", 0), ("scaleX", 1), ("scaleY", 1),
                                   ("shearX", 0), ("shearY", 0), ("length", 0)):
                w.f32(bone.get(field, default))
            w.varint(INHERIT.index(bone.get("transform", "normal")))
            w.boolean(bone.get("skin", False))
            if self.ne:
                w.color(bone.get("color"), "9b9b9bff")
        w.varint(len(s.get("slots", [])))
        for slot in s.get("slots", []):
            w.string(slot["name"])
            w.varint(self.bones[slot["bone"]])
            w.color(slot.get("color"))
            w.i32(-1 if "dark" not in slot else int(slot["dark"], 16))
            w.sref(slot.get("attachment"))
            w.varint(BLEND.index(slot.get("blend", "normal")))
        w.varint(len(s.get("ik", [])))
        for ik in s.get("ik", []):
            w.string(ik["name"])
            w.varint(ik.get("order", 0))
            w.boolean(ik.get("skin", False))
            w.index_list([self.bones[b] for b in ik["bones"]])
            w.varint(self.bones[ik["target"]])
            w.f32(ik.get("mix", 1))
            w.f32(ik.get("softness", 0))
            w.byte(1 if ik.get("bendPositive", True) else -1)
            w.boolean(ik.get("compress", False))
            w.boolean(ik.get("stretch", False))
            w.boolean(ik.get("uniform", False))
        w.varint(len(s.get("transform", [])))
        for t in s.get("transform", []):
            w.string(t["name"])
            w.varint(t.get("order", 0))
            w.boolean(t.get("skin", False))
            w.index_list([self.bones[b] for b in t["bones"]])
            w.varint(self.bones[t["target"]])
            w.boolean(t.get("local", False))
            w.boolean(t.get("relative", False))
            for field in ("rotation", "x", "y", "scaleX", "scaleY", "shearY"):
                w.f32(t.get(field, 0))
            mix_x = t.get("mixX", 1)
            mix_scale_x = t.get("mixScaleX", 1)
            for v in (t.get("mixRotate", 1), mix_x, t.get("mixY", mix_x), mix_scale_x,
                      t.get("mixScaleY", mix_scale_x), t.get("mixShearY", 1)):
                w.f32(v)
        w.varint(len(s.get("path", [])))
        for p in s.get("path", []):
            w.string(p["name"])
            w.varint(p.get("order", 0))
            w.boolean(p.get("skin", False))
            w.index_list([self.bones[b] for b in p["bones"]])
            w.varint(self.slots[p["target"]])
            w.varint(["fixed", "percent"].index(p.get("positionMode", "percent")))
            w.varint(["length", "fixed", "percent", "proportional"].index(p.get("spacingMode", "length")))
            w.varint(["tangent", "chain", "chainScale"].index(p.get("rotateMode", "tangent")))
            for field in ("rotation", "position", "spacing"):
                w.f32(p.get(field, 0))
            mix_x = p.get("mixX", 1)
            w.f32(p.get("mixRotate", 1))
            w.f32(mix_x)
            w.f32(p.get("mixY", mix_x))
        skins = s.get("skins", [])
        default = [skin for skin in skins if skin["name"] == "default"]
        others = [skin for skin in skins if skin["name"] != "default"]
        if default:
            assert skins[0]["name"] == "default", "the default skin must come first"
            self.skin_entries(default[0].get("attachments", {}))
        else:
            w.varint(0)
        w.varint(len(others))
        for skin in others:
            w.sref(skin["name"])
            w.index_list([self.bones[b] for b in skin.get("bones", [])])
            w.index_list([self.ik[b] for b in skin.get("ik", [])])
            w.index_list([self.transform[b] for b in skin.get("transform", [])])
            w.index_list([self.path[b] for b in skin.get("path", [])])
            self.skin_entries(skin.get("attachments", {}))
        events = s.get("events", {})
        w.varint(len(events))
        for name, event in events.items():
            w.sref(name)
            w.zigzag(event.get("int", 0))
            w.f32(event.get("float", 0))
            w.string(event.get("string"))
            w.string(event.get("audio"))
            if event.get("audio") is not None:
                w.f32(event.get("volume", 1))
                w.f32(event.get("balance", 0))
        animations = s.get("animations", {})
        w.varint(len(animations))
        for name, animation in animations.items():
            w.string(name)
            w.varint(self.timeline_count(animation))
            self.slot_timelines(animation.get("slots", {}))
            self.bone_timelines(animation.get("bones", {}))
            self.ik_timelines(animation.get("ik", {}))
            self.transform_timelines(animation.get("transform", {}))
            self.path_timelines(animation.get("path", {}))
            self.attachment_timelines(animation.get("attachments", {}))
            self.draw_order(animation.get("drawOrder", []))
            self.event_keys(animation.get("events", []))

    def encode(self):
        s = self.s
        head = s.get("skeleton", {})
        self.w.varint(len(s.get("bones", [])))
        self.body()
        body = self.w.out
        out = Writer()
        digest = head.get("hash", "")
        raw = base64.b64decode(digest + "=" * (-len(digest) % 4)) if digest else b""
        out.out += (raw + bytes(8))[:8]
        out.string(head.get("spine", "4.1.17"))
        for field in ("x", "y", "width", "height"):
            out.f32(head.get(field, 0))
        out.boolean(self.ne)
        if self.ne:
            out.f32(head.get("fps", 30))
            out.string(head.get("images"))
            out.string(head.get("audio"))
        out.varint(len(self.w.strings))
        for text in self.w.strings:
            out.string(text)
        return bytes(out.out + body)


def main():
    args = sys.argv[1:]
    nonessential = True
    if args and args[0] == "--essential":
        nonessential = False
        args = args[1:]
    with open(args[0]) as source:
        skeleton = json.load(source)
    with open(args[1], "wb") as out:
        out.write(Encoder(skeleton, nonessential).encode())


if __name__ == "__main__":
    main()
