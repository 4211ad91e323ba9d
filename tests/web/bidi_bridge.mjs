// SPDX-License-Identifier: GPL-3.0-or-later
// Firefox for the browser tests, through puppeteer-core over WebDriver BiDi: one JSON request a
// line on stdin ({id, op, args}), one JSON answer a line on stdout ({id, value} or {id, error}).
// Every operation is one of puppeteer's own calls; nothing of the protocol is spoken here.
import { createInterface } from 'node:readline';
import puppeteer from 'puppeteer-core';

const executablePath = process.argv[2] || '/usr/bin/firefox-esr';
const browser = await puppeteer.launch({
  browser: 'firefox',
  protocol: 'webDriverBiDi',
  executablePath,
  headless: true,
  // The clipboard read back without the paste prompt a pupil would answer.
  extraPrefsFirefox: { 'dom.events.testing.asyncClipboard': true },
});

// What the page logs, kept per tab until the tests take it.
const logs = new Map();
const requests = new Map();
function watch(page) {
  logs.set(page, []);
  requests.set(page, []);
  page.on('console', (message) => {
    logs.get(page).push({ level: message.type(), text: message.text() });
  });
  page.on('pageerror', (error) => {
    logs.get(page).push({ level: 'pageerror', text: String(error && error.message || error) });
  });
  page.on('request', (request) => requests.get(page).push(request.url()));
  return page;
}

// The tab Firefox starts with never gets the focus in a headless window, and without it no
// focus event reaches a page: a tab of our own takes its place.
const pages = [watch(await browser.newPage())];
for (const other of await browser.pages()) if (other !== pages[0]) await other.close();
let page = pages[0];
const scripts = new Map();

function take(map) {
  const out = map.get(page);
  map.set(page, []);
  return out;
}

const operations = {
  goto: (url) => page.goto(url, { waitUntil: 'load' }).then(() => null),
  // The script is a function body with `arguments`, as WebDriver's execute script takes it.
  evaluate: (body, args) => page.evaluate(
    `(async function () { ${body} }).apply(null, ${JSON.stringify(args)})`),
  setViewport: (width, height, ratio) =>
    page.setViewport({ width, height, deviceScaleFactor: ratio }).then(() => null),
  mouseMove: (x, y) => page.mouse.move(x, y).then(() => null),
  mouseDown: () => page.mouse.down({ button: 'left' }).then(() => null),
  mouseUp: () => page.mouse.up({ button: 'left' }).then(() => null),
  rightClick: (x, y) => page.mouse.click(x, y, { button: 'right' }).then(() => null),
  wheel: (deltaY) => page.mouse.wheel({ deltaY }).then(() => null),
  keyDown: (key) => page.keyboard.down(key).then(() => null),
  keyUp: (key) => page.keyboard.up(key).then(() => null),
  type: (text) => page.keyboard.type(text).then(() => null),
  // Every finger puppeteer still counts lifted, then the context's keys and buttons released.
  releaseInput: async () => {
    while (page.touchscreen.touches.length > 0) await page.touchscreen.touchEnd();
    await page.mouse.reset();
    return null;
  },
  touchStart: (x, y) => page.touchscreen.touchStart(x, y).then(() => null),
  touchMove: (x, y) => page.touchscreen.touchMove(x, y).then(() => null),
  touchEnd: () => page.touchscreen.touchEnd().then(() => null),
  screenshot: () => page.screenshot({ encoding: 'base64', type: 'png' }),
  console: () => take(logs),
  requests: () => take(requests),
  addInitScript: async (source) => {
    const { identifier } = await page.evaluateOnNewDocument(source);
    scripts.set(identifier, page);
    return identifier;
  },
  removeInitScript: async (identifier) => {
    await scripts.get(identifier).removeScriptToEvaluateOnNewDocument(identifier);
    scripts.delete(identifier);
    return null;
  },
  newPage: async () => {
    page = watch(await browser.newPage());
    pages.push(page);
    return pages.length - 1;
  },
  closePage: async () => {
    const closing = pages.pop();
    await closing.close();
    page = pages[pages.length - 1];
    await page.bringToFront();
    return null;
  },
  close: async () => {
    await browser.close();
    return null;
  },
};

// One request at a time, in order: input must reach the page in the order it was sent.
const lines = createInterface({ input: process.stdin });
for await (const line of lines) {
  const { id, op, args } = JSON.parse(line);
  let answer;
  try {
    answer = { id, value: await operations[op](...(args || [])) };
  } catch (error) {
    answer = { id, error: String(error && error.stack || error) };
  }
  process.stdout.write(JSON.stringify(answer) + '\n');
  if (op === 'close') break;
}
process.exit(0);
