// The engine for pages and for Node: quarkwell-engine.mjs and .wasm (made by
// scripts/build-web) behind small JavaScript names. One engine per page holds all its worlds.

const here = new URL('./', import.meta.url);
let loading = null;

async function wasmBytes() {
  const url = new URL('quarkwell-engine.wasm', here);
  if (url.protocol === 'file:') {
    const { readFile } = await import('node:fs/promises');
    return readFile(url);
  }
  const reply = await fetch(url);
  if (!reply.ok) throw new Error(`the engine is not there (${reply.status} for ${url.pathname}): run bash scripts/build-web`);
  return new Uint8Array(await reply.arrayBuffer());
}

class Engine {
  constructor(module) {
    this.m = module;
    this.opened = 0;
  }

  text(pointer) { return this.m.UTF8ToString(pointer); }

  // Calls a function of the C interface with strings and byte arrays copied in.
  call(name, ...args) {
    const held = [];
    const values = args.map((a) => {
      if (typeof a === 'string') {
        const size = this.m.lengthBytesUTF8(a) + 1;
        const p = this.m._malloc(size);
        this.m.stringToUTF8(a, p, size);
        held.push(p);
        return p;
      }
      if (a instanceof Uint8Array) {
        const p = this.m._malloc(Math.max(1, a.length));
        this.m.HEAPU8.set(a, p);
        held.push(p);
        return p;
      }
      return a;
    });
    try {
      return this.m[`_qw_${name}`](...values);
    } finally {
      for (const p of held) this.m._free(p);
    }
  }

  error() { return this.text(this.m._qw_error()); }

  // A world from the bytes of a file; its title is the name the page's controls give it.
  // The file stays in the engine's memory, since Rewind reads it again.
  openBytes(bytes, title) {
    const dir = `/worlds/${++this.opened}`;
    this.m.FS.mkdirTree(dir);
    const path = `${dir}/${title.replace(/[/\\]/g, '_') || 'world.qw'}`;
    this.m.FS.writeFile(path, bytes);
    return this.call('open_file', path, title);
  }

  newWorld(index, title = '') { return this.call('new_world', index, title); }
  // The built-in worlds by the names of the New dialog, in its order.
  worldNames() { return JSON.parse(this.text(this.m._qw_world_names())); }
  closeWorld(id) { this.m._qw_close_world(id); }
  steps(id, count) { return this.m._qw_steps(id, count); }
  hash(id) { return this.text(this.m._qw_hash(id)); }
  // What the world said when it became numerically unstable (its clock stopped); null while sound.
  unstable(id) { return this.text(this.m._qw_unstable(id)) || null; }
  tickInterval(id) { return this.m._qw_tick_interval(id); }
  tick(id) { this.m._qw_tick(id); }
  playing(id) { return this.m._qw_playing(id) !== 0; }
  setPlaying(id, playing) { this.m._qw_set_playing(id, playing ? 1 : 0); }
  rewind(id) { this.m._qw_rewind(id); }
  state(id) { return JSON.parse(this.text(this.m._qw_world_state(id))); }

  openView(id, viewIndex) { return this.m._qw_open_view(id, viewIndex); }
  closeSurface(surface) { this.m._qw_close_surface(surface); }
  resize(surface, width, height) { return this.m._qw_resize_surface(surface, width, height) !== 0; }
  // The surface's picture when it changed since last taken, else null.
  paint(surface) {
    if (!this.m._qw_paint(surface)) return null;
    const width = this.m._qw_width(surface);
    const height = this.m._qw_height(surface);
    const p = this.m._qw_pixels(surface);
    return { width, height, pixels: new Uint8ClampedArray(this.m.HEAPU8.buffer, p, width * height * 4) };
  }
  mouse(surface, type, x, y, button, buttons, modifiers) {
    this.m._qw_mouse(surface, type, x, y, button, buttons, modifiers);
  }

  record(bytes) { return this.call('record', bytes, bytes.length) !== 0; }
  discover(window) { this.m._qw_discover(window >>> 0); }
  windowSize(window, width, height) { this.m._qw_window_size(window >>> 0, width, height); }
  windowGone(window) { this.m._qw_window_gone(window >>> 0); }
  messages() { return JSON.parse(this.text(this.m._qw_messages())); }
}

// The page's one engine, loaded at the first call.
export function loadEngine() {
  loading ??= (async () => {
    if (here.protocol === 'file:') {
      // The module's Node part is written for CommonJS; it finds the two names it uses here.
      const { createRequire } = await import('node:module');
      const { fileURLToPath } = await import('node:url');
      globalThis.__dirname ??= fileURLToPath(here);
      globalThis.require ??= createRequire(import.meta.url);
    }
    const { default: QuarkwellEngine } = await import('./quarkwell-engine.mjs');
    const module = await QuarkwellEngine({ wasmBinary: await wasmBytes(), print: () => {}, printErr: () => {} });
    return new Engine(module);
  })();
  return loading;
}
