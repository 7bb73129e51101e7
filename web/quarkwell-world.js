// <quarkwell-world>: a Quarkwell world that runs in the page itself, on the browser's engine
// (engine/, made by scripts/build-web), with no program to install. Load it with
//   <script type="module" src="quarkwell-world.js"></script>
// and place it:
//   <quarkwell-world src="lesson.qw" view="0" style="width: 640px; height: 480px"></quarkwell-world>
//   <quarkwell-world world="balls1"></quarkwell-world>          a built-in world, by name or index
// Attributes: src (a .qw file, relative to the page), world, view (0 front, 1 side, 2 top,
// 3 + k camera k), name (the title the page's controls give it, by default the file's or the
// world's name),
// link (the link name whose <klaxo-control>s it answers, instead of a running program), paused
// (the world waits for a Play).
// The mouse selects and drags while the world stands still, and grabs and throws while it runs.
// A world that becomes numerically unstable stops and says so over its picture, as the desktop
// says it, until it is rewound.

import { loadEngine } from './engine/engine.mjs';

const FONT_FALLBACK = '"DejaVu Sans", Verdana, sans-serif';

// Letters for the engine's pictures, drawn by a canvas of the page and thresholded, since the
// desktop draws its text without smoothing.
function textPainter() {
  const canvas = new OffscreenCanvas(8, 8);
  const context = canvas.getContext('2d', { willReadFrequently: true });
  const font = (family, pixels, bold) => `${bold ? 'bold ' : ''}${pixels}px "${family}", ${FONT_FALLBACK}`;
  const measure = (family, pixels, bold, text) => {
    context.font = font(family, pixels, bold);
    const m = context.measureText(text);
    const ascent = Math.ceil(m.fontBoundingBoxAscent ?? pixels * 0.8);
    const descent = Math.ceil(m.fontBoundingBoxDescent ?? pixels * 0.2);
    return { width: Math.min(0x7fff, Math.ceil(m.width)), height: Math.min(0xffff, ascent + descent), ascent };
  };
  return {
    extent(family, pixels, bold, text) {
      const { width, height } = measure(family, pixels, bold, text);
      return (width << 16) | height;
    },
    mask(family, pixels, bold, text, width, height, out) {
      const { ascent } = measure(family, pixels, bold, text);
      if (canvas.width < width || canvas.height < height) {
        canvas.width = Math.max(canvas.width, width);
        canvas.height = Math.max(canvas.height, height);
      }
      context.clearRect(0, 0, width, height);
      context.font = font(family, pixels, bold);
      context.fillStyle = '#000';
      context.textBaseline = 'alphabetic';
      context.fillText(text, 0, ascent);
      const alpha = context.getImageData(0, 0, width, height).data;
      for (let i = 0; i < width * height; i++) out[i] = alpha[4 * i + 3] >= 128 ? 1 : 0;
    },
  };
}

let enginePromise = null;
function pageEngine() {
  enginePromise ??= loadEngine().then((engine) => {
    if (typeof OffscreenCanvas !== 'undefined') engine.m.qwText = textPainter();
    return engine;
  });
  return enginePromise;
}

// Every surface the page shows, each painted into its canvas at the next animation frame when
// the engine's picture changed.
const shown = new Map(); // surface id -> canvas
let framePending = false;
export const frameTimes = [];
// The time each tick of a world's clock took: its steps and what follows them.
export const tickTimes = [];

function paintFrame(engine) {
  framePending = false;
  const start = performance.now();
  let painted = false;
  for (const [surface, canvas] of shown) {
    const picture = engine.paint(surface);
    if (!picture) continue;
    painted = true;
    if (canvas.width !== picture.width || canvas.height !== picture.height) {
      canvas.width = picture.width;
      canvas.height = picture.height;
    }
    canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(picture.pixels), picture.width, picture.height), 0, 0);
  }
  // The time each new picture took, from the engine's drawing to the canvas.
  if (painted) frameTimes.push(performance.now() - start);
  if (frameTimes.length > 600) frameTimes.shift();
  requestFrame(engine);
}

function requestFrame(engine) {
  if (framePending || shown.size === 0) return;
  framePending = true;
  requestAnimationFrame(() => paintFrame(engine));
}

function show(engine, surface, canvas) {
  shown.set(surface, canvas);
  requestFrame(engine);
}

const BUTTONS = (event) => (event.buttons & 1) | (event.buttons & 2) | (event.buttons & 4);
const MODIFIERS = (event) => (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0);
const MOUSE_TYPES = { pointerdown: 0, pointermove: 1, pointerup: 2 };

// The page's side of a link that the in-page worlds answer instead of a program: the same
// members as a socket's link (klaxo-link.js), fed from the engine's messages.
class PageLink {
  constructor(name) {
    this.url = `page:${name}`;
    this.members = new Map();
    this.open = false;
    this.engine = null;
    this.surfaces = new Map(); // control id -> { surface, world }
  }

  attach(engine) {
    if (this.engine) return;
    this.engine = engine;
    this.open = true;
    for (const member of this.members.values()) member.online();
    this.pump();
  }

  join(member) {
    this.members.set(member.id, member);
    if (this.open) member.online();
  }

  leave(id) {
    this.members.delete(id);
    const hosted = this.surfaces.get(id);
    if (hosted) shown.delete(hosted.surface);
    this.surfaces.delete(id);
    this.engine?.windowGone(id);
  }

  discover(id) {
    if (!this.open) return;
    this.engine.discover(id);
    this.pump();
  }

  sendRecord(bytes) {
    if (!this.open) return;
    this.engine.record(bytes);
    this.pump();
  }

  sendEvent(id, event) {
    if (!this.open) return;
    if (event.type === 'size') {
      this.engine.windowSize(id, event.width, event.height);
      return;
    }
    const hosted = this.surfaces.get(id);
    const type = { mousedown: 0, mousemove: 1, mouseup: 2 }[event.type];
    if (!hosted || type === undefined) return;
    const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0);
    this.engine.mouse(hosted.surface, type, event.x, event.y, event.button, event.buttons, modifiers);
  }

  // What the engine has to say to the controls: after each record, and after each tick.
  pump() {
    if (!this.engine) return;
    for (const [kind, window, a, b] of this.engine.messages()) {
      const member = this.members.get(window);
      if (!member) continue;
      if (kind === 'notice') member.notify(a, b);
      else if (kind === 'text') member.text(a);
      else if (kind === 'message') member.message?.(a);
      else if (kind === 'show') {
        const previous = this.surfaces.get(window);
        if (previous) shown.delete(previous.surface);
        const canvas = document.createElement('canvas');
        this.surfaces.set(window, { surface: a, world: b });
        member.canvas?.(canvas);
        show(this.engine, a, canvas);
      } else if (kind === 'toolbar') {
        const hosted = this.surfaces.get(window);
        if (hosted) member.toolbar?.(a, this.playControls(hosted.world));
      }
    }
  }

  playControls(world) {
    const engine = this.engine;
    return {
      playing: () => engine.playing(world),
      setPlaying: (playing) => engine.setPlaying(world, playing),
      rewind: () => {
        engine.rewind(world);
        this.pump();
      },
      time: () => engine.state(world).timeText,
    };
  }
}

const pageLinks = new Map();
// The link of that name that the page's worlds answer; the controls find it here.
export function pageLink(name) {
  let link = pageLinks.get(name);
  if (!link) {
    link = new PageLink(name);
    pageLinks.set(name, link);
  }
  return link;
}

const STYLE = `
:host { display: inline-block; position: relative; width: 640px; height: 480px; background: #fff; }
:host([hidden]) { display: none; }
canvas { display: block; width: 100%; height: 100%; image-rendering: pixelated; touch-action: none; }
.message { position: absolute; inset: 0; margin: auto; height: fit-content; width: fit-content; max-width: 90%;
           padding: 4px 8px; font: 13px sans-serif; color: #7a1010; background: #fff3c4;
           border: 1px solid #d8b040; border-radius: 3px; display: none; }
.message.shown { display: block; }
`;

export class QuarkwellWorld extends HTMLElement {
  constructor() {
    super();
    this.attachShadow({ mode: 'open' });
    this.shadowRoot.innerHTML = `<style>${STYLE}</style><canvas part="view"></canvas><div class="message" part="message"></div>`;
    this.canvas = this.shadowRoot.querySelector('canvas');
    this.notice = this.shadowRoot.querySelector('.message');
    this.world = 0;
    this.surface = 0;
    this.timer = null;
    this.unstableText = '';
    this.ready = new Promise((resolve) => { this.becameReady = resolve; });
  }

  connectedCallback() {
    this.start().catch((error) => this.say(error.message));
  }

  disconnectedCallback() {
    clearTimeout(this.timer);
    this.timer = null;
    this.resizeObserver?.disconnect();
    if (this.engine && this.surface) {
      shown.delete(this.surface);
      this.engine.closeSurface(this.surface);
    }
    if (this.engine && this.world) this.engine.closeWorld(this.world);
    this.world = 0;
    this.surface = 0;
  }

  say(text) {
    this.notice.textContent = text;
    this.notice.classList.toggle('shown', Boolean(text));
    if (text) console.error(`<quarkwell-world> ${text}`);
  }

  async start() {
    const engine = await pageEngine();
    this.engine = engine;
    const src = this.getAttribute('src');
    let title = this.getAttribute('name');
    if (src) {
      const url = new URL(src, document.baseURI);
      const reply = await fetch(url);
      if (!reply.ok) throw new Error(`${url.pathname} could not be read (${reply.status})`);
      title ??= decodeURIComponent(url.pathname.split('/').pop());
      this.world = engine.openBytes(new Uint8Array(await reply.arrayBuffer()), title);
    } else {
      this.world = engine.newWorld(this.builtInIndex(this.getAttribute('world') ?? '0'), title ?? '');
    }
    if (!this.world) throw new Error(engine.error());
    if (!this.isConnected) {
      engine.closeWorld(this.world);
      this.world = 0;
      return;
    }
    if (this.hasAttribute('paused')) engine.setPlaying(this.world, false);
    this.surface = engine.openView(this.world, Number(this.getAttribute('view') ?? 0) || 0);
    this.resizeObserver = new ResizeObserver(() => this.resized());
    this.resizeObserver.observe(this);
    this.resized();
    this.setupMouse();
    show(engine, this.surface, this.canvas);
    this.tick();
    const link = this.getAttribute('link');
    if (link) pageLink(link).attach(engine);
    this.becameReady();
  }

  builtInIndex(world) {
    if (/^\d+$/.test(world)) return Number(world);
    const index = this.engine.worldNames().indexOf(world);
    if (index < 0) throw new Error(`there is no built-in world "${world}"`);
    return index;
  }

  resized() {
    const width = Math.max(1, Math.min(2048, Math.round(this.clientWidth)));
    const height = Math.max(1, Math.min(2048, Math.round(this.clientHeight)));
    this.engine.resize(this.surface, width, height);
    requestFrame(this.engine);
  }

  // The document's clock, at the interval its time settings plan.
  tick() {
    const started = performance.now();
    this.engine.tick(this.world);
    tickTimes.push(performance.now() - started);
    if (tickTimes.length > 600) tickTimes.shift();
    this.showUnstable();
    for (const link of pageLinks.values()) link.pump();
    requestFrame(this.engine);
    const interval = Math.max(1, this.engine.tickInterval(this.world));
    this.timer = setTimeout(() => this.tick(), Math.max(0, interval - (performance.now() - started)));
  }

  // A world that computed its way to a number that is not finite has stopped its clock; it says
  // so, as the desktop does, until it is rewound or read afresh.
  showUnstable() {
    const text = this.engine.unstable(this.world) ?? '';
    if (text === this.unstableText) return;
    this.unstableText = text;
    this.say(text);
  }

  setupMouse() {
    const mouse = (event) => {
      const box = this.canvas.getBoundingClientRect();
      const x = Math.round((event.clientX - box.left) * (this.canvas.width / box.width));
      const y = Math.round((event.clientY - box.top) * (this.canvas.height / box.height));
      this.engine.mouse(this.surface, MOUSE_TYPES[event.type], x, y, event.button, BUTTONS(event), MODIFIERS(event));
      requestFrame(this.engine);
    };
    for (const type of Object.keys(MOUSE_TYPES)) this.canvas.addEventListener(type, mouse);
    this.canvas.addEventListener('pointerdown', (event) => this.canvas.setPointerCapture(event.pointerId));
    this.canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  // What a page's script may ask of the world.
  get playing() { return this.world ? this.engine.playing(this.world) : false; }
  set playing(value) { if (this.world) this.engine.setPlaying(this.world, Boolean(value)); }
  rewind() {
    if (!this.world) return;
    this.engine.rewind(this.world);
    this.showUnstable();
  }
  // Steps at once, as the runner takes them (the traces sample after each); the picture follows.
  advance(steps) {
    if (!this.world) return 0;
    const done = this.engine.steps(this.world, steps);
    this.showUnstable();
    requestFrame(this.engine);
    return done;
  }
  get state() { return this.world ? this.engine.state(this.world) : null; }
  get hash() { return this.world ? this.engine.hash(this.world) : ''; }
}

if (!customElements.get('quarkwell-world')) customElements.define('quarkwell-world', QuarkwellWorld);
