#!/usr/bin/env python3
"""Converts the Natural Earth land outlines of the npm package world-atlas into world.map.

    npm pack world-atlas@2.0.2 && tar xzf world-atlas-2.0.2.tgz
    python3 tools/make_world_map.py package/land-50m.json resources/maps/world.map

world.map is a run of little-endian int32 pairs (latitude, longitude), latitude in units of
90/2^31 degrees and longitude in units of 180/2^31 degrees; the pair (0, 0) ends a ring.
Every ring of the land polygons becomes one line, lake holes included (the globe paints
lakes blue). The outlines are Natural Earth's, in the public domain; the package that ships
them is under the ISC licence.
"""
import json
import struct
import sys


def decode_arcs(topology):
    scale = topology["transform"]["scale"]
    translate = topology["transform"]["translate"]
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x * scale[0] + translate[0], y * scale[1] + translate[1]))
        arcs.append(points)
    return arcs


def ring_points(ring, arcs):
    points = []
    for index in ring:
        arc = arcs[index] if index >= 0 else list(reversed(arcs[~index]))
        points.extend(arc if not points else arc[1:])
    return points


def rings(geometry):
    kind = geometry["type"]
    if kind == "GeometryCollection":
        for part in geometry["geometries"]:
            yield from rings(part)
    elif kind == "Polygon":
        yield from geometry["arcs"]
    elif kind == "MultiPolygon":
        for polygon in geometry["arcs"]:
            yield from polygon


def to_units(degrees, half_range):
    value = round(degrees / half_range * 2**31)
    return max(-2**31, min(2**31 - 1, value))


def main(source, target):
    with open(source) as f:
        topology = json.load(f)
    arcs = decode_arcs(topology)
    out = bytearray()
    for ring in rings(topology["objects"]["land"]):
        for lon, lat in ring_points(ring, arcs):
            pair = (to_units(lat, 90.0), to_units(lon, 180.0))
            if pair == (0, 0):
                continue  # the one pair that would end the ring
            out += struct.pack("<ii", *pair)
        out += struct.pack("<ii", 0, 0)
    with open(target, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
