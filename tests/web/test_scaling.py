# SPDX-License-Identifier: GPL-3.0-or-later
"""The window's pictures at school screen sizes: smaller than their pixels they are shown
area-averaged, so that thin lines and lettering keep their weight; just above a whole factor
they are shown at that factor exactly, pixel for pixel, the window centred."""
import base64

import pytest
from PIL import Image, ImageChops, ImageStat

from conftest import HEIGHT, WIDTH, differing, window_bounds


def shown_box(page, name):
    """Where the control's box lies on the screen, in device pixels, and the factor of device
    pixels per window pixel."""
    return page.js(
        "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
        "const k = devicePixelRatio;"
        "return [r.left * k, r.top * k,"
        " document.getElementById('window').getBoundingClientRect().width * k / arguments[1]];",
        name, WIDTH)


def area_averaged(picture, size, fine=32):
    """The picture reduced to size, each new pixel the mean of the area it covers, to 1/32 of a
    pixel: PIL's box filter counts whole source pixels, so it runs on a finer copy, one axis at
    a time."""
    width, height = picture.size
    across = picture.resize((width * fine, height), resample=Image.Resampling.NEAREST)
    across = across.resize((size[0], height), resample=Image.Resampling.BOX)
    down = across.resize((size[0], height * fine), resample=Image.Resampling.NEAREST)
    return down.resize(size, resample=Image.Resampling.BOX)


def picture_of(page, name):
    """The 1:1 pixels of an image control's picture, as the page holds them."""
    data = page.js(
        "const c = document.querySelector('#' + arguments[0] + ' canvas');"
        "const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
        "let s = ''; const n = 0x8000;"
        "for (let i = 0; i < d.length; i += n) s += String.fromCharCode.apply(null, d.subarray(i, i + n));"
        "return [c.width, c.height, btoa(s)];", name)
    return Image.frombytes("RGBA", (data[0], data[1]), base64.b64decode(data[2])).convert("RGB")


def show(page, width, height, ratio=1):
    page.viewport(width, height, ratio)
    page.open()


# The pictures' 1:1 pixels, and how many of their rows from the top no control covers.
def scene(page, core):
    picture = core.run()[0]
    return picture, picture.size[1]


def diagram(page, core):
    # Down to the track bar's panel, which lies over the diagram.
    return core.run()[1], window_bounds("Panel6")[1] - window_bounds("Image1")[1]


def info(page, core):
    page.click_control("Button8")
    page.wait("return getComputedStyle(document.getElementById('Panel3')).display !== 'none'")
    picture = picture_of(page, "Image5")
    return picture, picture.size[1]


PICTURES = {"Panel1": scene, "Image1": diagram, "Image5": info}


def assert_area_averaged(page, name, original, uncovered):
    left, top, factor = shown_box(page, name)
    assert factor < 0.95
    size = (round(original.size[0] * factor), round(original.size[1] * factor))
    expected = area_averaged(original, size)
    x, y = round(left), round(top)
    shot = page.screenshot().crop((x, y, x + size[0], y + size[1]))
    # Away from the edges, where the sampling of the picture's border is a matter of rounding.
    inner = (2, 2, size[0] - 2, int(uncovered * factor) - 2)
    difference = ImageChops.difference(shot.crop(inner), expected.crop(inner)).convert("L")
    # Sampled instead of averaged, a line either keeps its full contrast or drops out: the
    # difference runs to most of the range wherever there is lettering or a thin line. The
    # reference is exact to 1/32 of a pixel, which leaves a few steps at edges.
    worst = difference.getextrema()[1]
    mean = ImageStat.Stat(difference).mean[0]
    assert worst < 32 and mean < 2, (name, worst, mean)


@pytest.mark.parametrize("width,height", [(1366, 617), (800, 600)])
@pytest.mark.parametrize("name", PICTURES)
def test_below_one_to_one_the_pictures_are_area_averaged(page, core, width, height, name):
    show(page, width, height)
    assert_area_averaged(page, name, *PICTURES[name](page, core))


def test_a_run_keeps_the_pictures_area_averaged(page):
    """The changed areas of each tick reduced anew: after a run the shown pictures are still
    the reduction of the pictures the page holds at 1:1 (which other tests hold to the core's)."""
    show(page, 1366, 617)
    page.click_control("Button1")
    page.wait("return (window.sternpendelTestHook.counts['Timer1:tick'] || 0) >= 60")
    page.click_control("Button3")
    covered = window_bounds("Panel6")[1] - window_bounds("Image1")[1]
    for name, picture, rows in (("Panel1", page.canvas("scene"), None), ("Image1", page.canvas("diagram"), covered)):
        assert_area_averaged(page, name, picture, rows or picture.size[1])


def centred_at_the_whole_factor(page, ratio):
    """1024 x 768, a projector (or an iPad at ratio 2): the window's box at a factor of 1 in CSS
    pixels, centred."""
    show(page, 1024, 768, ratio)
    box = page.js("const r = document.getElementById('window').getBoundingClientRect();"
                  "return [r.left, r.top, r.width, r.height]")
    assert box == [(1024 - WIDTH) // 2, (768 - HEIGHT) // 2, WIDTH, HEIGHT]
    return box


@pytest.mark.parametrize("ratio", [1, 2])
def test_just_above_a_whole_factor_the_window_is_centred_at_it(page, ratio):
    centred_at_the_whole_factor(page, ratio)


@pytest.mark.parametrize("ratio", [1, 2])
def test_just_above_a_whole_factor_pixel_for_pixel_and_centred(page, core, ratio):
    """A factor a little above 1 (or 2) is taken at 1 (or 2) exactly: the pictures shown are
    the core's, each pixel a whole square of device pixels."""
    page.need("screenshot")
    box = centred_at_the_whole_factor(page, ratio)
    shot = page.screenshot()
    assert shot.size == (1024 * ratio, 768 * ratio)
    for name, (picture, rows) in (("Panel1", scene(page, core)), ("Image1", diagram(page, core))):
        picture = picture.crop((0, 0, picture.size[0], rows))
        left, top = window_bounds(name)[:2]
        x, y = (box[0] + left) * ratio, (box[1] + top) * ratio
        scaled = picture.resize((picture.size[0] * ratio, picture.size[1] * ratio), resample=0)
        assert differing(shot, scaled, (x, y, x + scaled.size[0], y + scaled.size[1])) == (0, None), name
