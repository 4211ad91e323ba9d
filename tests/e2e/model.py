# SPDX-License-Identifier: GPL-3.0-or-later
"""The orbit, projection and diagram formulas worked out again in plain Python floats, apart from
the program's own code, so that the scenarios can say where a pixel must be.

The program computes in extended precision; doubles agree with it to far below a pixel except where
a value lies next to a rounding tie. There every function here offers both neighbours, so a check
accepts either instead of guessing which way the program's last bits went."""

import math

TIE_MARGIN = 1e-6
SCENE_CENTRE = (250, 250)
EYE_DISTANCE = 2000
FRAME_CORNERS = ((-210, -250, 0), (-210, 250, 0), (210, 250, 0), (210, -250, 0))
PHASE_STEP = math.pi / 200
MASS_CHANGE_PHASE_STEP = math.pi / 600
DIAGRAM_ORIGIN = (27, 202)


def round_options(value):
    """The integers value may round to: one, or both neighbours of a near tie (halves go to even)."""
    below = math.floor(value)
    if abs(value - below - 0.5) < TIE_MARGIN:
        return (below, below + 1)
    return (round(value),)


def inclination(degrees):
    return degrees * math.pi / 180


def orbit_radii(mass):
    """(star, planet) signed circle radii about the barycentre for a planet mass in percent."""
    return (-200 * mass / (mass + 100), 200 * 100 / (mass + 100))


def planet_radius(mass):
    return round(15 * math.exp(0.333 * math.log(mass / 100)))


def project(x, y, z, tilt, view=0.0):
    """Every screen point (X, Y) the scene may show for the model point (x, y, z): tilt by the
    inclination about the x axis, turn by the view angle about the vertical, divide by depth."""
    y1 = math.cos(tilt) * y - math.sin(tilt) * z
    z1 = math.sin(tilt) * y + math.cos(tilt) * z
    points = set()
    for h in round_options(x * math.cos(view) - y1 * math.sin(view)):
        for d in round_options(x * math.sin(view) + y1 * math.cos(view)):
            u = d / EYE_DISTANCE + 1
            for sx in round_options(h / u + SCENE_CENTRE[0]):
                for sy in round_options(SCENE_CENTRE[1] - z1 / u):
                    points.add((sx, sy))
    return points


def circle_path(planet_orbit_radius):
    """The model points of the dotted circle, in drawing order (800 of them)."""
    points, t = [], 0.0
    while True:
        points.append((math.cos(t) * planet_orbit_radius, math.sin(t) * planet_orbit_radius))
        t += math.pi / 400
        if t > 6.283:
            return points


def ellipse_path(planet_orbit_radius, eccentricity, periastron_angle):
    """The model points of the dotted ellipse (3142 of them); t is the true anomaly."""
    e = eccentricity
    points, t = [], 0.0
    while True:
        r = (1 / (e + 1)) * (1 - e * e) / (math.cos(t) * e + 1)
        points.append((math.cos(t + periastron_angle) * (planet_orbit_radius * r),
                       math.sin(t + periastron_angle) * (planet_orbit_radius * r)))
        t += 0.002
        if t > 6.283:
            return points


def path_dots(model_points, tilt, view=0.0):
    """For each path point, the set of screen points its dot may land on."""
    return [project(x, y, 0.0, tilt, view) for x, y in model_points]


def frame_corners(tilt, view=0.0):
    """Screen corners of the orbital-plane frame; here every intermediate is rounded to an integer."""
    corners = []
    for x, y, z in FRAME_CORNERS:
        y1 = round(math.cos(tilt) * y - math.sin(tilt) * z)
        z1 = round(math.sin(tilt) * y + math.cos(tilt) * z)
        h = round(math.cos(view) * x - math.sin(view) * y1)
        d = round(math.sin(view) * x + math.cos(view) * y1)
        u = d / EYE_DISTANCE + 1
        corners.append((round(h / u + SCENE_CENTRE[0]), round(SCENE_CENTRE[1] - z1 / u)))
    return corners


def circular_positions(phase, mass):
    """(planet, star) model positions (x, y) on the circle at an orbit angle."""
    star_radius, planet_radius_ = orbit_radii(mass)
    c, s = math.cos(phase), math.sin(phase)
    return (c * planet_radius_, s * planet_radius_), (c * star_radius, s * star_radius)


def elliptic_positions(true_anomaly, mass, eccentricity, periastron_angle):
    star_radius, planet_radius_ = orbit_radii(mass)
    e = eccentricity
    factor = ((1 / (1 + e)) * (1 - e * e)) / (e * math.cos(true_anomaly) + 1)
    a = true_anomaly + periastron_angle
    return ((math.cos(a) * planet_radius_ * factor, math.sin(a) * planet_radius_ * factor),
            (math.cos(a) * star_radius * factor, math.sin(a) * star_radius * factor))


def circular_velocity(phase, tilt, mass):
    """The star's velocity towards the observer on the circle."""
    _, (star_x, _) = circular_positions(phase, mass)
    return math.sin(tilt) * -star_x


def diagram_point(tick, tilt, mass, scale=1.0):
    """(X options, Y options) of the curve point that tick k (from 1) of a circular sweep plots: the
    time of the advanced phase, the velocity computed before the advance."""
    xs = tuple(x + DIAGRAM_ORIGIN[0] for x in round_options(tick * PHASE_STEP * 35))
    velocity = circular_velocity((tick - 1) * PHASE_STEP, tilt, mass)
    ys = tuple(y + DIAGRAM_ORIGIN[1] for y in round_options(-2 * scale * velocity))
    return xs, ys
