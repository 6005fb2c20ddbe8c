'use strict';
// A player's hands on the game's page: what is on screen comes from Module.rollwayUi() (every shown
// text with its centre and whether a touch there presses something, and the reasons game time stands
// still); a tap is a real touch through the browser (the DevTools protocol's touch events), a key a
// real key press, and a hidden tab the page's own visibilitychange with document.hidden set. Each
// tap is made once: a press the game loses makes the next wait fail, naming what was on screen.
const { waitFor } = require('./browser');

const ui = () => {
  if (!window.Module || typeof Module.rollwayUi !== 'function') return null;
  const u = JSON.parse(Module.rollwayUi());
  if (!u) return null;
  const canvas = document.querySelector('canvas');
  const box = canvas.getBoundingClientRect();
  // The game's pixels to the page's: the canvas fills its box.
  u.scaleX = box.width / u.width;
  u.scaleY = box.height / u.height;
  u.left = box.left;
  u.top = box.top;
  return u;
};

class Journey {
  constructor(page, log) {
    this.page = page;
    this.log = log || (() => {});
  }

  async ui() {
    return this.page.evaluate(ui);
  }

  // Waits until fn(ui) is true; throws with the texts on screen at the time-out.
  async until(what, fn, timeoutMs = 20000) {
    const result = await waitFor(
      this.page,
      what,
      (source) => {
        const u = (0, eval)(`(${source.ui})`)();
        if (!u) return null;
        return (0, eval)(`(${source.fn})`)(u) ? { ok: true, u } : { shown: u.texts.map((t) => t.text), pauses: u.pauses };
      },
      { timeoutMs, arg: { ui: ui.toString(), fn: fn.toString() } },
    );
    return result.u;
  }

  async waitFor(text, timeoutMs = 20000) {
    this.log(`waitfor ${JSON.stringify(text)}`);
    return this.until(`"${text}" on screen`, new Function('u', `return u.texts.some((t) => t.text === ${JSON.stringify(text)});`), timeoutMs);
  }

  async waitGone(text, timeoutMs = 20000) {
    this.log(`waitgone ${JSON.stringify(text)}`);
    return this.until(`"${text}" gone`, new Function('u', `return !u.texts.some((t) => t.text === ${JSON.stringify(text)});`), timeoutMs);
  }

  async shows(text) {
    const u = await this.ui();
    return !!u && u.texts.some((t) => t.text === text);
  }

  // One touch on the pressable element showing the text (or, given "@Name", the element of that
  // name), once it stands still (the same place at two looks a tenth of a second apart), as a
  // player taps a pop-up that has come to rest.
  async tap(text, timeoutMs = 20000) {
    const start = Date.now();
    const named = text.startsWith('@') ? JSON.stringify(text.slice(1)) : null;
    const pick = named
      ? `u.elements.filter((e) => e.name === ${named})`
      : `u.texts.filter((t) => t.text === ${JSON.stringify(text)} && t.pressable)`;
    const find = async () => {
      const u = await this.until(`"${text}" pressable`, new Function('u', `return ${pick}.length > 0;`),
        Math.max(1, timeoutMs - (Date.now() - start)));
      return { u, target: new Function('u', `return ${pick};`)(u).pop() };
    };
    let { u, target } = await find();
    for (;;) {
      await new Promise((r) => setTimeout(r, 100));
      const again = await find();
      if (again.target.x === target.x && again.target.y === target.y) break;
      ({ u, target } = again);
      if (Date.now() - start > timeoutMs) throw new Error(`"${text}" did not come to rest`);
    }
    const x = u.left + target.x * u.scaleX;
    const y = u.top + target.y * u.scaleY;
    this.log(`tap ${JSON.stringify(text)} at ${x.toFixed(0)},${y.toFixed(0)}`);
    await this.page.touchscreen.tap(x, y);
  }

  async key(name) {
    this.log(`key ${name}`);
    await this.page.keyboard.press(name);
  }

  // The tab hidden (another tab or app in front) or shown again.
  async setHidden(hidden) {
    this.log(hidden ? 'tab hidden' : 'tab shown');
    await this.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  }

  async pauses() {
    const u = await this.ui();
    return u ? u.pauses : [];
  }
}

module.exports = { Journey };
