// The same bits in both builds: every built-in world, every document file of the tests' folders
// and every built-in world saved in the middle of its run (read back by both), stepped by the
// desktop's runner and by the browser's engine, must end in the same state.
//
//   node engine/hashes.mjs QWELL_SIM FILES_DIR...
//
// Exits 77 (skipped) when the engine is not built (bash scripts/build-web).

import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const STEPS = '3000';
const web = fileURLToPath(new URL('../../../web/engine/', import.meta.url));
const [qwellSim, ...folders] = process.argv.slice(2);
if (!existsSync(join(web, 'quarkwell-engine.wasm'))) {
  console.log('skipped: the engine is not built (bash scripts/build-web)');
  process.exit(77);
}

const run = (program, args) =>
  execFileSync(program, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] }).trim();
// The hash, or the message of a file both must refuse alike.
const outcome = (program, args) => {
  try {
    return run(program, args);
  } catch (error) {
    return `exit ${error.status}: ${String(error.stderr).trim()}`;
  }
};
const native = (target) => outcome(qwellSim, ['run', ...target, '--steps', STEPS, '--hash']);
const wasm = (target) => outcome(process.execPath, [join(web, 'qwell-sim.mjs'), 'run', ...target, '--steps', STEPS, '--hash']);

const saved = mkdtempSync(join(tmpdir(), 'qw-hashes-'));
process.on('exit', () => rmSync(saved, { recursive: true, force: true }));
const cases = [];
for (const line of run(qwellSim, ['worlds']).split('\n')) {
  const [index, , ...name] = line.trim().split(/\s+/);
  cases.push({ name: `world ${index} "${name.join(' ')}"`, target: ['--world', index] });
  run(qwellSim, ['run', '--world', index, '--steps', '700', '--save', join(saved, `world-${index.padStart(2, '0')}.qw`)]);
}
for (const folder of [...folders, saved]) {
  for (const file of readdirSync(folder).filter((f) => f.endsWith('.qw')).sort()) {
    cases.push({ name: file, target: [join(folder, file)] });
  }
}

let failed = 0;
for (const { name, target } of cases) {
  const [a, b] = [native(target), wasm(target)];
  if (a === b && (/^[0-9a-f]{16}$/.test(a) || a.startsWith('exit 1: '))) {
    console.log(`ok: ${name} ${a}`);
  } else {
    failed++;
    console.log(`FAILED: ${name}: desktop ${a}, browser ${b}`);
  }
}
console.log(`${cases.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
