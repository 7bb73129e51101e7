#!/usr/bin/env node
// The headless runner on the browser's engine: the same worlds and steps as qwell-sim, from
// the WebAssembly build, so that the two builds can be compared bit for bit.
//
//   node web/engine/qwell-sim.mjs run (FILE.qw | --world INDEX) --steps K --hash
//
// prints the FNV-1a hash of every body's position and velocity bits in world order, as
// `qwell-sim run ... --hash` does; a world that becomes numerically unstable stops there, says
// so on standard error and exits 1, as the desktop's runner does.

import { readFileSync } from 'node:fs';
import { basename } from 'node:path';
import { loadEngine } from './engine.mjs';

const USAGE = 'Usage: node qwell-sim.mjs run (FILE.qw | --world INDEX) --steps K --hash\n';

function usage(message) {
  process.stderr.write(`qwell-sim: ${message}\n\n${USAGE}`);
  process.exit(2);
}

const args = process.argv.slice(2);
if (args[0] !== 'run') usage(args.length ? 'unknown command' : 'no command');
let file = null;
let world = null;
let steps = null;
let hash = false;
for (let i = 1; i < args.length; i++) {
  const a = args[i];
  const value = () => {
    if (i + 1 >= args.length) usage('unknown or incomplete option');
    return args[++i];
  };
  if (a === '--world') world = value();
  else if (a === '--steps') steps = value();
  else if (a === '--hash') hash = true;
  else if (!a.startsWith('--') && file === null) file = a;
  else usage('unknown or incomplete option');
}
if ((file === null) === (world === null)) usage('give a document file or --world');
if (steps === null || !/^\d+$/.test(steps)) usage(`the value of --steps is not valid: "${steps ?? ''}"`);
if (world !== null && !/^\d+$/.test(world)) usage(`the value of --world is not valid: "${world}"`);
if (!hash) usage('give --hash');

const engine = await loadEngine();
let id;
if (file !== null) {
  let bytes;
  try {
    bytes = readFileSync(file);
  } catch (error) {
    process.stderr.write(`qwell-sim: cannot read ${file}: ${error.message}\n`);
    process.exit(1);
  }
  id = engine.openBytes(bytes, basename(file));
} else {
  id = engine.newWorld(Number(world));
}
if (!id) {
  process.stderr.write(`${engine.error()}\n`);
  process.exit(1);
}
engine.steps(id, Number(steps));
process.stdout.write(`${engine.hash(id)}\n`);
// A run that became unstable says so and does not pass for a sound one.
const unstable = engine.unstable(id);
if (unstable) {
  process.stderr.write(`${unstable}\n`);
  process.exitCode = 1;
}
