"""Constellations of the star game, from a readable list to the binary pattern files that the game reads.

Each entry names a pattern and lists its chains. A chain is a list of [x, y] points, or {loop: true, points: [...]}
for one that closes on its first point. The file holds the chain count, then for each chain a loop byte, its point
count and each point's x and y, all little-endian (int32 and float32)."""

import math
import struct

from .jobs import AssetError, Job, read_table

# The game places no two stars this close; a pattern whose points come closer would lose some of them.
MIN_DISTANCE = 0.1


def plan(source):
    return [Job(source.beside(f"{name}.stars"), source, encode(source, name, chains)) for name, chains in
            read_table(source.file).items()]


def encode(source, name, chains):
    if not isinstance(chains, list) or not chains:
        raise AssetError(f"{source}: {name} needs a list of chains")
    data = struct.pack("<i", len(chains))
    seen = []
    for chain in chains:
        loop, points = (chain.get("loop", False), chain.get("points")) if isinstance(chain, dict) else (False, chain)
        if not isinstance(points, list) or not points:
            raise AssetError(f"{source}: a chain of {name} has no points")
        data += struct.pack("<?i", bool(loop), len(points))
        for point in points:
            if not (isinstance(point, list) and len(point) == 2 and all(isinstance(n, (int, float)) for n in point)):
                raise AssetError(f"{source}: {name} has a point that is not [x, y]: {point}")
            near = next((other for other in seen if math.dist(other, point) <= MIN_DISTANCE), None)
            if near is not None:
                raise AssetError(f"{source}: in {name}, {point} is within {MIN_DISTANCE} of {near}")
            seen.append(point)
            data += struct.pack("<ff", *point)
    return data
