#!/usr/bin/python3
"""Writes the test skeleton: a small rig that uses every part of the 4.1
skeleton JSON the client reads (all timeline kinds, every attachment type,
weighted and linked meshes, sequences, constraints, events, two skins).

  make_test_skeleton.py out.json
"""
import json
import sys


def curve(*points):
    return list(points)


def skeleton():
    bones = [
        {"name": "root", "color": "ff0000ff"},
        {"name": "hip", "parent": "root", "y": 40, "length": 20, "rotation": 90},
        {"name": "upper", "parent": "hip", "x": 20, "length": 30, "rotation": -45, "scaleX": 1.5, "shearY": 5},
        {"name": "lower", "parent": "upper", "x": 30, "length": 25, "transform": "noScale"},
        {"name": "target", "parent": "root", "x": 40, "y": 60},
        {"name": "tail", "parent": "hip", "transform": "onlyTranslation", "shearX": 3, "scaleY": 0.5},
        {"name": "ear", "parent": "hip", "transform": "noRotationOrReflection", "skin": True},
        {"name": "fin", "parent": "hip", "transform": "noScaleOrReflection", "x": -4.25},
    ]
    slots = [
        {"name": "body", "bone": "hip", "attachment": "body"},
        {"name": "arm", "bone": "upper", "color": "ff8040c0", "attachment": "arm", "blend": "additive"},
        {"name": "hand", "bone": "lower", "dark": "102030", "attachment": "hand", "blend": "multiply"},
        {"name": "clip", "bone": "root", "attachment": "clip", "blend": "screen"},
        {"name": "tail", "bone": "tail", "attachment": "flame"},
        {"name": "box", "bone": "root", "attachment": "box"},
        {"name": "path", "bone": "root", "attachment": "path"},
    ]
    ik = [
        {"name": "arm", "bones": ["upper", "lower"], "target": "target", "mix": 0.75, "softness": 2,
         "bendPositive": False, "stretch": True},
        {"name": "tail", "order": 3, "bones": ["tail"], "target": "target", "compress": True, "uniform": True,
         "skin": True},
    ]
    transform = [
        {"name": "follow", "order": 1, "bones": ["fin"], "target": "target", "rotation": 10, "x": 1, "y": 2,
         "scaleX": 0.5, "scaleY": 0.25, "shearY": 4, "mixRotate": 0.5, "mixX": 0.25, "mixScaleX": 0.75,
         "mixShearY": 0.125},
        {"name": "copy", "order": 2, "bones": ["ear"], "target": "tail", "local": True, "relative": True,
         "mixY": 0.5, "mixScaleY": 0.5},
    ]
    path = [
        {"name": "along", "order": 4, "bones": ["tail"], "target": "path", "positionMode": "fixed",
         "spacingMode": "proportional", "rotateMode": "chainScale", "rotation": 15, "position": 0.5,
         "spacing": 3, "mixRotate": 0.5, "mixX": 0.25},
    ]
    default_attachments = {
        "body": {"body": {"x": 2, "y": -3, "rotation": 12, "scaleX": 1.25, "scaleY": 0.75, "width": 40,
                          "height": 60, "color": "ffffff80"}},
        "arm": {"arm": {"type": "mesh", "path": "limb", "uvs": [0, 0, 1, 0, 1, 1, 0, 1],
                        "triangles": [0, 1, 2, 2, 3, 0], "hull": 4, "color": "c0c0c0ff",
                        "vertices": [0, -5, 30, -5, 30, 5, 0, 5], "edges": [0, 2, 2, 4, 4, 6, 6, 0],
                        "width": 30, "height": 10}},
        "hand": {"hand": {"type": "mesh", "uvs": [0, 0, 1, 0, 0.5, 1], "triangles": [0, 1, 2], "hull": 3,
                          "vertices": [1, 3, 0, -4, 1,
                                       2, 3, 25, -4, 0.5, 2, 55, -4, 0.5,
                                       1, 2, 12.5, 6, 1]}},
        "clip": {"clip": {"type": "clipping", "end": "hand", "vertexCount": 4,
                          "vertices": [-50, 0, 50, 0, 50, 120, -50, 120], "color": "ce3a3aff"}},
        "tail": {"flame": {"width": 10, "height": 20, "sequence": {"count": 3, "start": 1, "digits": 2,
                                                                  "setup": 1}}},
        "box": {"box": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 10, 0, 0, 10]},
                "point": {"type": "point", "x": 3, "y": 4, "rotation": 30}},
        "path": {"path": {"type": "path", "closed": True, "constantSpeed": False, "lengths": [10, 20],
                          "vertexCount": 6, "vertices": [0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5]}},
    }
    alt_attachments = {
        "arm": {"arm": {"type": "linkedmesh", "name": "arm-alt", "path": "limb2", "parent": "arm",
                        "skin": "default", "timelines": False, "width": 30, "height": 10}},
        "tail": {"flame": {"type": "linkedmesh", "parent": "arm", "skin": "spare"}},
    }
    # The linked tail's parent lives in a skin that comes later.
    spare_attachments = {
        "tail": {"arm": {"type": "mesh", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2],
                         "vertices": [0, 0, 4, 0, 0, 4], "hull": 3,
                         "sequence": {"count": 2}}},
    }
    skins = [
        {"name": "default", "attachments": default_attachments},
        {"name": "alt", "bones": ["ear"], "ik": ["tail"], "transform": ["copy"], "path": ["along"],
         "attachments": alt_attachments},
        {"name": "spare", "attachments": spare_attachments},
    ]
    events = {
        "step": {"int": -7, "float": 0.5, "string": "left"},
        "shout": {"audio": "shout.ogg", "volume": 0.8, "balance": -0.25},
        "plain": {},
    }
    walk = {
        "slots": {
            "arm": {
                "rgba": [{"time": 0, "color": "ff8040c0", "curve": curve(0.1, 1, 0.2, 0.5, 0.1, 0.5, 0.2, 0.25,
                                                                          0.1, 0.25, 0.2, 1, 0.1, 0.75, 0.2, 1)},
                         {"time": 0.5, "color": "ffffffff", "curve": "stepped"},
                         {"time": 1, "color": "00000000"}],
                "attachment": [{"time": 0.25, "name": None}, {"time": 0.75, "name": "arm"}],
            },
            "hand": {
                "rgba2": [{"time": 0, "light": "ffffffff", "dark": "000000"},
                          {"time": 1, "light": "80808080", "dark": "ff0000"}],
                "rgb2": [{"time": 0, "light": "ffffff", "dark": "000000", "curve": "stepped"},
                         {"time": 1, "light": "808080", "dark": "00ff00"}],
            },
            "body": {
                "rgb": [{"time": 0, "color": "ff0000"}, {"time": 2, "color": "0000ff"}],
                "alpha": [{"time": 0, "value": 1, "curve": curve(0.5, 1, 1, 0)}, {"time": 1.5, "value": 0}],
            },
        },
        "bones": {
            "upper": {
                "rotate": [{"value": 0, "curve": curve(0.25, 10, 0.5, 30)}, {"time": 1, "value": 45}],
                "translate": [{"time": 0}, {"time": 0.5, "x": 5, "y": -2, "curve": "stepped"}, {"time": 1}],
                "scale": [{"time": 0, "x": 1, "y": 1, "curve": curve(0.2, 1, 0.4, 2, 0.2, 1, 0.4, 0.5)},
                          {"time": 1, "x": 2, "y": 0.5}],
                "shear": [{"time": 0}, {"time": 1, "x": 10, "y": -10}],
            },
            "tail": {
                "translatex": [{"time": 0, "value": 1}, {"time": 1, "value": 2}],
                "translatey": [{"time": 0, "value": 3}],
                "scalex": [{"time": 0, "value": 2}],
                "scaley": [{"time": 0, "value": 0.5}],
                "shearx": [{"time": 0, "value": 7}],
                "sheary": [{"time": 0.5, "value": -7}],
            },
        },
        "ik": {
            "arm": [{"time": 0, "mix": 0.5, "softness": 1, "bendPositive": True,
                     "curve": curve(0.25, 0.5, 0.75, 1, 0.25, 1, 0.75, 0)},
                    {"time": 1, "mix": 1, "softness": 0, "bendPositive": False, "compress": True,
                     "stretch": True}],
        },
        "transform": {
            "follow": [{"time": 0, "mixRotate": 0, "mixX": 0.5, "mixScaleX": 0.25, "mixShearY": 0},
                       {"time": 1, "mixRotate": 1, "mixY": 0.125, "mixScaleY": 0.5}],
        },
        "path": {
            "along": {
                "position": [{"time": 0, "value": 0.25}, {"time": 1, "value": 0.75}],
                "spacing": [{"time": 0.5, "value": 2}],
                "mix": [{"time": 0, "mixRotate": 0.5}, {"time": 1, "mixX": 0.25, "mixY": 0.75}],
            },
        },
        "attachments": {
            "default": {
                "arm": {"arm": {"deform": [
                    {"time": 0},
                    {"time": 0.5, "offset": 2, "vertices": [1, 2, 3, 4], "curve": curve(0.6, 0.2, 0.8, 0.9)},
                    {"time": 1, "vertices": [0, 0, 0, 0, 0, 0, -1, -1]},
                ]}},
                "hand": {"hand": {"deform": [{"time": 0, "offset": 1, "vertices": [0.5, 0.25, 2]}]}},
                "tail": {"flame": {"sequence": [
                    {"time": 0, "mode": "loop", "delay": 0.1},
                    {"time": 0.5, "mode": "pingpongReverse", "index": 1},
                    {"time": 0.75, "mode": "hold", "index": 2, "delay": 0.2},
                ]}},
            },
        },
        "drawOrder": [
            {"time": 0.25, "offsets": [{"slot": "arm", "offset": 2}, {"slot": "clip", "offset": -2}]},
            {"time": 0.5},
            {"time": 0.75, "offsets": [{"slot": "body", "offset": 6}]},
        ],
        "events": [
            {"name": "plain"},
            {"time": 0.1, "name": "step"},
            {"time": 0.2, "name": "step", "int": 3, "float": 1.5, "string": "right"},
            {"time": 0.3, "name": "shout", "volume": 0.5},
        ],
    }
    still = {"bones": {"root": {"rotate": [{"time": 2.5, "value": 1}]}}}
    return {
        "skeleton": {"hash": "dGVzdHNrZWw", "spine": "4.1.17", "x": -60.5, "y": -1, "width": 121, "height": 140,
                     "fps": 30, "images": "./images/", "audio": "./audio/"},
        "bones": bones, "slots": slots, "ik": ik, "transform": transform, "path": path, "skins": skins,
        "events": events, "animations": {"walk": walk, "still": still},
    }


def main():
    with open(sys.argv[1], "w") as out:
        json.dump(skeleton(), out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
