# SPDX-License-Identifier: GPL-3.0-or-later
"""docs/page.png, the browser edition as the README shows it: the page in headless Chromium at
the window's own size, the animation run until most of a period of the curve is drawn.

Usage: page_picture.py HTML-FILE OUTPUT-PNG"""

import base64
import os
import pathlib
import sys
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "e2e"))
import layout  # noqa: E402

WIDTH, HEIGHT = 1016, 696


def main(html_file, output):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--disable-gpu", "--force-device-scale-factor=1",
                     "--no-first-run", "--disable-extensions", "--hide-scrollbars"):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False})
        driver.get(pathlib.Path(html_file).resolve().as_uri())
        end = time.monotonic() + 30
        while driver.execute_script("return document.body.dataset.ready") != "true":
            if time.monotonic() > end:
                raise SystemExit("the page did not get ready")
            time.sleep(0.05)
        x, y = layout.centre("Button1")
        for kind in ("mousePressed", "mouseReleased"):
            driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                "type": kind, "x": x, "y": y, "button": "left", "clickCount": 1,
                "buttons": 1 if kind == "mousePressed" else 0})
        # About 560 ticks of the orbit's timer at 100 a second: the curve reaches the diagram's end.
        time.sleep(5.8)
        shot = driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})
        pathlib.Path(output).write_bytes(base64.b64decode(shot["data"]))
    finally:
        driver.quit()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2])
