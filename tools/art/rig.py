"""Pose rig shared by the character generators.

A pose is a plain dict of joint angles (degrees, screen coordinates: 0 points
right, 90 points down, -90 up) plus a root position and an overall body
rotation. `solve(pose, dims)` turns it into joint positions; each character
module then draws its own body parts between those joints. Because every
frame is rendered by the same code from a few numbers, the animation stays
consistent from frame to frame.

Not meant to be run on its own.
"""

import math

from pixlib import polar


def rot_pt(px, py, cx, cy, deg):
    a = math.radians(deg)
    dx, dy = px - cx, py - cy
    return (cx + dx * math.cos(a) - dy * math.sin(a),
            cy + dx * math.sin(a) + dy * math.cos(a))


DEFAULT = dict(
    hip=(22.0, 30.0),  # root position
    rot=0.0,           # whole-body rotation about the hip
    lean=0.0,          # torso lean: + = forward (towards the facing side)
    head=0.0,          # head tilt relative to the torso
    # legs: thigh and shin absolute angles (90 = straight down)
    lb=(95.0, 95.0),   # back leg
    lf=(85.0, 85.0),   # front leg
    # arms: upper and fore absolute angles
    ab=(100.0, 80.0),
    af=(80.0, 60.0),
    weapon=30.0,       # weapon angle (held in the front hand)
    wgrip=0.0,         # slide of the grip along the blade direction
)


def solve(pose, dims):
    """Return joint positions for a pose.

    dims: thigh, shin, torso, neck, upper, fore, shoulder_dx (offset of the
    far shoulder), hip_dx.
    """
    p = dict(DEFAULT)
    p.update(pose)
    if "torso" in pose:           # breathing: the torso stretches and settles
        dims = dict(dims, torso=pose["torso"])
    hx, hy = p["hip"]
    rot = p["rot"]
    J = {}
    J["hip"] = (hx, hy)
    # torso axis: straight up (-90) tilted forward by lean
    t_ang = -90.0 + p["lean"] + rot
    J["neck"] = polar(hx, hy, dims["torso"], t_ang)
    J["chest"] = polar(hx, hy, dims["torso"] * 0.62, t_ang)
    J["head"] = polar(J["neck"][0], J["neck"][1], dims["neck"], t_ang + p["head"])
    J["t_ang"] = t_ang
    J["h_ang"] = t_ang + p["head"]
    sh = polar(hx, hy, dims["torso"] - dims.get("shoulder_drop", 1.5), t_ang)
    J["shoulder"] = sh
    for side, key in (("b", "lb"), ("f", "lf")):
        a1, a2 = p[key]
        knee = polar(hx, hy, dims["thigh"], a1 + rot)
        foot = polar(knee[0], knee[1], dims["shin"], a2 + rot)
        J["knee_" + side] = knee
        J["foot_" + side] = foot
        J["shin_ang_" + side] = a2 + rot
    for side, key in (("b", "ab"), ("f", "af")):
        a1, a2 = p[key]
        elbow = polar(sh[0], sh[1], dims["upper"], a1 + rot)
        hand = polar(elbow[0], elbow[1], dims["fore"], a2 + rot)
        J["elbow_" + side] = elbow
        J["hand_" + side] = hand
    J["w_ang"] = p["weapon"] + rot
    J["rot"] = rot
    return J
